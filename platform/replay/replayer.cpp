/*
 * Drives the engine through a recording, one recorded frame per step. The order of calls is load,
 * begin, then step until it returns false. While a step runs, the hooks apply the inputs that
 * belong inside the frame and compare state hashes; between steps, the inputs that precede the
 * next frame are applied. The hooks and step share next_, and the first problem stops the replay.
 */
#include "platform/replay/replayer.h"

#include <cstdio>

#include "platform/core/object.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/device_tilt.h"

namespace zr::replay {

// Resets all progress but keeps the window event callback. With an empty state_hash nothing is
// compared, and the end counts as matching.
void Replayer::load(Recording recording, std::function<uint64_t()> state_hash) {
  rec_ = std::move(recording);
  state_hash_ = std::move(state_hash);
  next_ = 0;
  input_ = hash_ = 0;
  in_step_ = end_matches_ = false;
  unload_hash_.reset();
  problem_.clear();
  different_second_.reset();
}

// Keeps the first reason, since later differences may only follow from it.
void Replayer::diverge(std::string why) {
  if (problem_.empty()) problem_ = std::move(why);
}

void Replayer::apply(const Input& in) {
  Object* control = nullptr;
  if (in.kind == InputKind::press || in.kind == InputKind::release || in.kind == InputKind::slider) {
    const std::string& path = rec_.controls[in.control];
    control = engine_.find_path(path);
    if (!control) {
      diverge("frame " + std::to_string(in.frame) + ": the control " + path + " is not there");
      return;
    }
  }
  // The recording holds no pixel, so the event carries only the pointer number and a zero
  // position.
  const PointerEvent e{in.pointer, Vec2(0)};
  switch (in.kind) {
    case InputKind::press: ui::press_down(*control, e); break;
    case InputKind::release: ui::press_up(*control, e, in.click); break;
    case InputKind::slider:
      if (Slider* s = control->get<Slider>()) s->set_value(in.value);
      else diverge("frame " + std::to_string(in.frame) + ": " + rec_.controls[in.control] + " is no slider");
      break;
    case InputKind::tilt: DeviceTilt::of(engine_).tilt = in.value; break;
    case InputKind::focus_lost:
    case InputKind::focus_gained:
    case InputKind::background:
    case InputKind::foreground:
      if (window_events_) window_events_(in.kind);
      break;
  }
}

void Replayer::apply_until(bool in_frame) {
  while (input_ < rec_.inputs.size() && problem_.empty()) {
    const Input& in = rec_.inputs[input_];
    // With next_ at 5, an input inside frame 5 waits for the in-frame call, and one for frame 6
    // ends both calls.
    if (in.frame != next_ || in.in_frame != in_frame) {
      // Inputs before a frame come ahead of those inside it.
      if (in.frame < next_ || (in.frame == next_ && !in.in_frame && in_frame)) {
        ++input_;  // out of order: cannot happen in a recording we wrote; skip it
        continue;
      }
      break;
    }
    apply(in);
    ++input_;
  }
}

void Replayer::begin() {
  if (!rec_.not_replayable.empty()) diverge("the run cannot be replayed: " + rec_.not_replayable);
  apply_until(false);
}

bool Replayer::step() {
  if (finished() || !problem_.empty()) return false;
  in_step_ = true;
  unload_hash_.reset();
  engine_.frame(rec_.frame_nanos[next_]);
  in_step_ = false;
  // Advanced only after the frame, so the hooks see the number of the frame being played.
  ++next_;
  if (finished()) {
    if (problem_.empty()) {
      // unload_hash_ is cleared at each step, so only an unload during the last frame counts here.
      const bool left = rec_.outcome == Outcome::left && unload_hash_;
      end_matches_ = !state_hash_ || (left ? *unload_hash_ : state_hash_()) == rec_.final_hash;
      if (!end_matches_) diverge("the end state differs from the recorded one");
    }
    return false;
  }
  // What came between this frame and the next (a window's events, the demo's taps).
  apply_until(false);
  return problem_.empty();
}

void Replayer::before_update() {
  // Frames the engine runs outside step() must not use up recorded inputs.
  if (in_step_) apply_until(true);
}

void Replayer::scene_unloading() {
  if (in_step_ && state_hash_) unload_hash_ = state_hash_();
}

void Replayer::after_late_update() {
  if (!in_step_) return;
  while (hash_ < rec_.hashes.size() && rec_.hashes[hash_].frame < next_) ++hash_;
  if (hash_ >= rec_.hashes.size() || rec_.hashes[hash_].frame != next_) return;
  // Moves past the mark before comparing, so it is checked once.
  const HashMark& mark = rec_.hashes[hash_++];
  if (!state_hash_ || state_hash_() == mark.hash) return;
  different_second_ = mark.second;
  diverge("the state differs from the recording at second " + std::to_string(mark.second));
}

}  // namespace zr::replay

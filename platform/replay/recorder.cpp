/*
 * Turns callbacks from the engine and the UI into a Recording, between begin, which resets all
 * per-run state, and finish, which hands the result out. Inputs are stamped with a run frame
 * worked out from the engine's frame count and closed_frame_, which after_late_update moves on as
 * it closes each frame with its length, track point and hash. Reaching a limit does not stop the
 * run: it is marked as spoiled, and finish passes the reason on.
 */
#include "platform/replay/recorder.h"

#include "platform/core/object.h"
#include "platform/vehicle/device_tilt.h"

namespace zr::replay {

namespace {
// The device's tilt as the input step left it this frame (none: 0).
float tilt_of(const Engine& engine) {
  const DeviceTilt* t = DeviceTilt::find(engine);
  return t ? t->tilt : 0.0f;
}
}  // namespace

Recorder::Recorder(Engine& engine) : engine_(engine) {
  closed_frame_ = engine.time().frame_count;
  ui::set_input_tap(this);
}

Recorder::~Recorder() {
  // The tap is cleared only if it is still this one, so a recorder that took it over later stays
  // connected.
  if (ui::input_tap() == this) ui::set_input_tap(nullptr);
}

void Recorder::begin(Header header) {
  rec_ = Recording{};
  if (header.clock == ClockStart{}) {
    const Clock::State s = engine_.clock().state();
    header.clock = {s.real, s.scaled, s.fixed, s.accumulator, s.time_scale, s.held};
  }
  rec_.header = std::move(header);
  control_ids_.clear();
  base_frame_ = engine_.time().frame_count;
  // With both counts equal, inputs that arrive before the next frame starts count as between
  // frames, at run frame 0.
  closed_frame_ = base_frame_;
  last_real_ = start_real_ = engine_.clock().real_time();
  start_scaled_ = engine_.clock().scaled_time();
  next_track_ = 0;
  next_second_ = 1;
  last_tilt_ = tilt_of(engine_);
  spoiled_.clear();
  active_ = true;
}

Recording Recorder::finish(Outcome outcome, double run_seconds) {
  active_ = false;
  rec_.outcome = outcome;
  rec_.run_seconds = run_seconds;
  rec_.final_hash = state_hash_ ? state_hash_() : 0;
  // Copied rather than moved, so spoiled() still answers after the run; rec_ itself is moved out,
  // and begin makes it afresh.
  rec_.not_replayable = spoiled_;
  return std::move(rec_);
}

void Recorder::spoil(std::string reason) {
  if (active_ && spoiled_.empty()) spoiled_ = std::move(reason);
}

uint32_t Recorder::run_frame() const {
  // The frame now running, or between frames the next one to run. With a run begun at count 100:
  // an event before frame 101 gets 0, one inside it gets 101 - 100 - 1 = 0, and one after it
  // closes gets 101 - 100 = 1.
  return static_cast<uint32_t>(in_frame() ? engine_.time().frame_count - base_frame_ - 1 : closed_frame_ - base_frame_);
}

// True from the moment the engine's count passes closed_frame_ until after_late_update catches up.
bool Recorder::in_frame() const { return engine_.time().frame_count > closed_frame_; }

void Recorder::add(Input in) {
  if (!active_) return;
  if (rec_.inputs.size() >= kMaxInputs) {
    spoil("more inputs than a recording holds");
    return;
  }
  rec_.inputs.push_back(in);
}

void Recorder::note(InputKind kind) {
  if (!active_) return;
  Input in;
  in.frame = run_frame();
  in.in_frame = in_frame();
  in.kind = kind;
  add(in);
}

uint32_t Recorder::control_index(Object& control) {
  std::string path = control.path();
  if (auto it = control_ids_.find(path); it != control_ids_.end()) return it->second;
  // A replay finds the control again by its path, so the path must lead back to it.
  if (engine_.find_path(path) != &control) spoil("the control " + path + " shares its path with another object");
  // Past the limit the control is still added, so the index returned stays valid.
  if (rec_.controls.size() >= kMaxControls) spoil("more controls than a recording holds");
  const auto id = static_cast<uint32_t>(rec_.controls.size());
  rec_.controls.push_back(path);
  control_ids_.emplace(std::move(path), id);
  return id;
}

void Recorder::pressed(Object& control, const PointerEvent& e, bool down, bool click) {
  if (!active_) return;
  Input in;
  in.frame = run_frame();
  in.in_frame = in_frame();
  in.kind = down ? InputKind::press : InputKind::release;
  in.control = control_index(control);
  in.pointer = e.pointer_id;
  // A press never carries a click, whatever the caller passed.
  in.click = !down && click;
  add(in);
}

void Recorder::slid(Object& slider, float value) {
  if (!active_) return;
  Input in;
  in.frame = run_frame();
  in.in_frame = in_frame();
  in.kind = InputKind::slider;
  in.control = control_index(slider);
  in.value = value;
  add(in);
}

void Recorder::after_late_update() {
  const int64_t frame = engine_.time().frame_count;
  if (!active_) {
    closed_frame_ = frame;
    return;
  }
  // The device's tilt was read in this frame's input step.
  if (const float tilt = tilt_of(engine_); tilt != last_tilt_) {
    // Only changes are stored, so a tilt held steady adds no inputs.
    last_tilt_ = tilt;
    Input in;
    in.frame = static_cast<uint32_t>(frame - base_frame_ - 1);
    in.in_frame = true;
    in.kind = InputKind::tilt;
    in.value = tilt;
    add(in);
  }
  closed_frame_ = frame;
  const Nanos now = engine_.clock().real_time();
  // closed_frame_ has already moved on, so inputs after this point still get the right frame.
  if (rec_.frame_nanos.size() >= kMaxFrames) {
    spoil("longer than a recording holds");
    return;
  }
  // Lengths are differences between successive frame ends, the first measured from begin, so they
  // add up to the run's real time.
  rec_.frame_nanos.push_back(now - last_real_);
  last_real_ = now;
  const Nanos played = engine_.clock().scaled_time() - start_scaled_;
  if (track_ && played >= next_track_ && rec_.track.size() < kMaxFrames) {
    TrackPoint p;
    p.time = static_cast<float>(nanos_to_seconds(played));
    if (track_(p)) {
      // The next step moves on only when a point was taken, so a vehicle that is not there yet is
      // asked for again next frame. A long frame gives one point, not one for each step it
      // skipped.
      rec_.track.push_back(p);
      while (next_track_ <= played) next_track_ += seconds_to_nanos(kTrackStep);
    }
  }
  if (now - start_real_ >= static_cast<Nanos>(next_second_) * kNanosPerSecond) {
    // A slow frame gives one hash: ending at 3.2 s with next_second_ at 2, it is filed under
    // second 2 with this frame's index, then next_second_ becomes 4 and second 3 has none.
    rec_.hashes.push_back({next_second_, static_cast<uint32_t>(rec_.frame_nanos.size() - 1), state_hash_ ? state_hash_() : 0});
    while (now - start_real_ >= static_cast<Nanos>(next_second_) * kNanosPerSecond) ++next_second_;
  }
}

}  // namespace zr::replay

// The engine's frame: fixed steps, systems, the components' hooks and routines in their
// order, then the frame's destroys and a scene load (see engine.h for the order).
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zr {

// Without an update_if condition, an update hook alone is enough. With one, the answer depends on
// the engine's present state and can change while the component lives, which is why
// recheck_update_conditions asks again.
bool Engine::wants_update(const Component& c) const {
  const auto& h = c.class_->hooks;
  return h.update && (!h.update_if || h.update_if(*this));
}

// Runs when a system is added, since update_if may depend on which systems exist. Each list in
// types_ holds one class, so its first non-null entry tells whether the whole list has a condition
// to recheck. Components that aren't live are passed over.
void Engine::recheck_update_conditions() {
  for (auto& list : types_) {
    const Component* first = nullptr;
    for (Component* c : list.items)
      if ((first = c)) break;
    if (!first || !first->class_->hooks.update_if) continue;
    for (Component* c : list.items) {
      if (!c || !c->live_) continue;
      if (wants_update(*c))
        hook_lists_[kUpdate].add(c);
      else
        hook_lists_[kUpdate].remove(c);
    }
  }
}

void Engine::run_pending_starts() {
  // Starts queued while starting run in the same pass, in the order they were queued.
  auto& items = pending_starts_.items;
  // Marks the list as being walked by index, because start() may queue or remove components while
  // the loop runs.
  ++pending_starts_.iterating;
  for (size_t i = 0; i < items.size(); ++i) {
    Component* c = items[i];
    if (!c) continue;
    // Taken off the list and unflagged before any check, so a component that was disabled while
    // waiting leaves the queue without being started.
    pending_starts_.remove(c);
    c->start_queued_ = false;
    if (c->started_ || !c->live_) continue;
    // Set before the call, so a start() that disables and re-enables its own component can't lead
    // to a second start.
    c->started_ = true;
    c->start();
  }
  --pending_starts_.iterating;
  // Each entry was either a hole or removed in the loop, so only empty slots are dropped here.
  items.clear();
  pending_starts_.holes = 0;
}

void Engine::run_hook_list(int which) {
  auto& list = hook_lists_[which];
  list.compact();
  const size_t n = list.items.size();  // components enabled during the loop wait for the next one
  ++list.iterating;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    // A null slot is a component removed earlier. One that hasn't started yet is skipped, so no
    // per-frame or per-step hook runs before start().
    if (!c || !c->started_) continue;
    switch (which) {
      case kUpdate: c->update(); break;
      case kLateUpdate: c->late_update(); break;
      default: c->fixed_update(); break;
    }
  }
  --list.iterating;
}

// ---- frame ---------------------------------------------------------------------------

namespace {

// Wall time of each part of one frame, so a frame that stalls says where.
struct FrameParts {
  enum Part { kStarts, kFixedUpdates, kPhysics, kSystems, kUpdates, kRoutines, kLateUpdates, kSceneLoad, kCount };
  using Clock = std::chrono::steady_clock;
  double seconds[kCount] = {};
  Clock::time_point at = Clock::now();
  // Initialised from at, so it must stay declared after it.
  const Clock::time_point start = at;
  // Charges the time since the previous mark to p and moves the mark. A part marked several times
  // adds up: three fixed steps of 0.01 s each show as 0.03 s.
  void done(Part p) {
    const auto now = Clock::now();
    seconds[p] += std::chrono::duration<double>(now - at).count();
    at = now;
  }
  // Reaches only to the last done(), so time spent after that mark isn't counted.
  double total() const { return std::chrono::duration<double>(at - start).count(); }
  std::string text(const std::string& loading) const {
    // Indexed by Part, so the names must keep the enum's order.
    static constexpr const char* kNames[kCount] = {"starts",  "fixed updates", "physics",      "systems",
                                                   "updates", "routines",      "late updates", "destroys and scene load"};
    char buf[64];
    std::string out;
    for (int p = 0; p < kCount; ++p) {
      std::snprintf(buf, sizeof buf, "%s %.3f s", kNames[p], seconds[p]);
      out += (p ? ", " : "") + std::string(buf);
      if (p == kSceneLoad && !loading.empty()) out += " (" + loading + ")";
    }
    return out;
  }
};

}  // namespace

void Engine::frame(Nanos real_frame_time) {
  FrameParts parts;
  ++frame_;
  scheduler_.begin_frame(frame_);
  const ClockTick tick = clock_.advance(real_frame_time);
  time_.unscaled_delta_time = static_cast<float>(nanos_to_seconds(tick.real_dt));
  time_.real_time = nanos_to_seconds(clock_.real_time());
  time_.frame_count = frame_;
  time_.fixed_delta_time = static_cast<float>(nanos_to_seconds(clock_.config().fixed_step));

  run_pending_starts();
  parts.done(FrameParts::kStarts);
  // May run zero times or several. Within a step, time_ shows fixed time: with a 0.02 s step,
  // hooks read a delta_time of 0.02 however long the frame was.
  for (int s = 0; s < tick.fixed_steps; ++s) {
    in_fixed_step_ = true;
    clock_.begin_fixed_step();
    time_.delta_time = time_.fixed_delta_time;
    time_.time = nanos_to_seconds(clock_.fixed_time());
    run_hook_list(kFixedUpdate);
    parts.done(FrameParts::kFixedUpdates);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physics_step(time_.fixed_delta_time);
    parts.done(FrameParts::kPhysics);
    in_fixed_step_ = false;
    // Components queued during this step start before the next step's hooks, with in_fixed_step_
    // already false.
    run_pending_starts();
    parts.done(FrameParts::kStarts);
  }
  // Replaces the values the fixed steps left in time_ before any per-frame hook reads them.
  time_.delta_time = static_cast<float>(nanos_to_seconds(tick.scaled_dt));
  time_.time = nanos_to_seconds(clock_.scaled_time());

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->before_update();
  parts.done(FrameParts::kSystems);
  run_hook_list(kUpdate);
  parts.done(FrameParts::kUpdates);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->after_update();
  parts.done(FrameParts::kSystems);

  scheduler_.run_due();
  parts.done(FrameParts::kRoutines);

  run_hook_list(kLateUpdate);
  parts.done(FrameParts::kLateUpdates);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->after_late_update();
  parts.done(FrameParts::kSystems);
  // Copied before end_of_frame(), which can carry out the load, so the log line can still name it.
  const std::string loading = scenes_.loading();
  end_of_frame();
  parts.done(FrameParts::kSceneLoad);
  if (parts.total() > slow_frame_seconds_) {
    char head[80];
    std::snprintf(head, sizeof head, "slow frame %lld: %.3f s: ", static_cast<long long>(frame_), parts.total());
    log_line(head + parts.text(loading));
  }
}

void Engine::end_of_frame() {
  // Destroy hooks may queue further destroys, so this repeats until both lists are empty. Each
  // pass moves a list out first, so new entries go to the next pass instead of growing the vector
  // being walked.
  while (!destroy_components_.empty() || !destroy_list_.empty()) {
    auto comps = std::move(destroy_components_);
    destroy_components_.clear();
    // The handle is resolved just before use: something queued twice, or already destroyed along
    // with its owner, comes back null and is skipped.
    for (auto& h : comps)
      if (Component* c = h.get()) destroy_component_now(c);
    auto objs = std::move(destroy_list_);
    destroy_list_.clear();
    for (auto& h : objs)
      if (Object* o = h.get()) destroy_now(o);
  }
  // Comes after the destroys, so a scene switch doesn't meet objects still waiting in these lists.
  scenes_.end_of_frame();
}

}  // namespace zr

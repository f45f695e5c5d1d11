/*
 * Steps a NavAgent through the waypoint list as a small state machine: following_ says a route is
 * running, waiting_ holds it, and index_ is the current target. start_move() opens the route
 * through head_for(), update() watches for arrival and picks the next target, and pause() and
 * resume() hold and release the agent without touching index_.
 */
#include "platform/nav/waypoint_mover.h"

#include "platform/core/log.h"
#include "platform/nav/nav_agent.h"

namespace zr {

void WaypointMover::describe(ClassBuilder<WaypointMover>& c) {
  c.field("waypoints", &WaypointMover::waypoints);
  c.field("loop", &WaypointMover::loop);
  c.field("speed", &WaypointMover::speed);
  c.field("auto_start", &WaypointMover::auto_start);
  c.field("reached", &WaypointMover::reached);
  c.op("StartMove", &WaypointMover::start_move);
  c.op("Pause", &WaypointMover::pause);
  c.op("Stop", &WaypointMover::stop);
  c.op("Resume", &WaypointMover::resume);
}

// Looked up on first use and again while the handle is empty; the missing-agent message is logged
// once per mover.
NavAgent* WaypointMover::agent() {
  if (!agent_) agent_ = object().get<NavAgent>();
  if (!agent_ && !warned_) {
    warned_ = true;
    log_line("WaypointMover on " + object().path() + " needs a NavAgent on the same object");
  }
  return agent_.get();
}

void WaypointMover::start() {
  if (auto_start && !waypoints.empty()) start_move();
}

void WaypointMover::start_move() {
  cancel_timer();
  waiting_ = false;
  following_ = false;
  NavAgent* a = agent();
  if (!a) return;
  if (speed > 0) a->speed = speed;
  a->set_stopped(false);
  following_ = head_for(0);
}

// following_ keeps its value, so resume() carries on towards the same waypoint.
void WaypointMover::pause(float seconds) {
  cancel_timer();
  waiting_ = true;
  if (NavAgent* a = agent()) a->set_stopped(true);
  if (seconds > 0) timer_ = start_routine(release_after(seconds));
}

void WaypointMover::stop() {
  cancel_timer();
  following_ = false;
  if (NavAgent* a = agent()) a->set_stopped(true);
}

void WaypointMover::resume() {
  cancel_timer();
  waiting_ = false;
  if (NavAgent* a = agent()) a->set_stopped(false);
}

// Each command calls this first, since a release left over from an earlier pause would otherwise
// call resume() and undo a later stop() or pause().
void WaypointMover::cancel_timer() {
  if (timer_) stop_routine(timer_);
  timer_ = {};
}

Routine WaypointMover::release_after(float seconds) {
  co_await wait_seconds(seconds);
  timer_ = {};  // this routine is ending; resume() must not stop it
  resume();
}

bool WaypointMover::head_for(int index) {
  NavAgent* a = agent();
  const int n = static_cast<int>(waypoints.size());
  if (!a || n == 0) return false;
  // Skip waypoints that are gone or have no navmesh near them, at most once round.
  for (int tries = 0; tries < n; ++tries) {
    // With 4 waypoints and index 3, a looping route tries 3, 0, 1, 2; without loop it tries only
    // 3.
    int i = index + tries;
    if (i >= n) {
      if (!loop) break;
      i %= n;
    }
    Object* w = waypoints[i].get();
    if (!w) continue;
    // An agent off the mesh keeps this waypoint even when the destination is refused, so the route
    // holds its place; update() sets the destination again until arrival.
    if (a->set_destination(w->position()) || !a->on_nav_mesh()) {
      index_ = i;
      return true;
    }
  }
  log_line("WaypointMover on " + object().path() + ": no reachable waypoint from index " + std::to_string(index));
  return false;
}

void WaypointMover::update() {
  if (!following_ || waiting_) return;
  NavAgent* a = agent();
  if (!a || !a->active_and_enabled()) return;
  // A waypoint that is gone, or an index past a shortened list, gives null: the route moves on
  // without firing that entry's event.
  Object* w = index_ < static_cast<int>(waypoints.size()) ? waypoints[index_].get() : nullptr;
  if (w && !a->arrived()) {
    a->set_destination(w->position());  // waypoints may move; small moves keep the path
    return;
  }
  // head_for() overwrites index_, so the index just reached is kept for the event below.
  const int at = index_;
  const int next = index_ + 1;
  if (next >= static_cast<int>(waypoints.size()) && !loop)
    following_ = false;  // the route is done; the agent stands at its last waypoint
  else
    following_ = head_for(next % static_cast<int>(waypoints.size()));
  if (w && at < static_cast<int>(reached.size())) reached[static_cast<size_t>(at)].fire();
}

}  // namespace zr

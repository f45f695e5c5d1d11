/*
 * Drives the walking driver's animator state and holds his route during a phone call. waitforcall
 * sets the call state, pauses the mover and starts a routine that later restores the walking
 * state.
 */
#include "passengers/Drivercontroller.h"

#include "gameplay/AnimParams.h"
#include "passengers/fare_links.h"
#include "platform/anim/animator.h"
#include "platform/nav/waypoint_mover.h"

namespace zorvo {

void Drivercontroller::describe(zr::ClassBuilder<Drivercontroller>& c) {
  c.op("Animwork", &Drivercontroller::Animwork).op("waitforcall", &Drivercontroller::waitforcall);
}

void Drivercontroller::start() { instance = this; }

void Drivercontroller::Animwork(int32_t State) {
  if (auto* a = find_animator(object())) a->set_integer(anim::state, State);
}

void Drivercontroller::waitforcall() {
  if (auto* a = find_animator(object())) a->set_integer(anim::state, 5);
  // The mover picks the route up again by itself after the same 10 s.
  if (auto* mover = object().get<zr::WaypointMover>()) mover->pause(10);
  start_routine(waiting());
}

// The wait equals the mover's pause in waitforcall, so legs and route resume together; change both
// values or neither. The animator is looked up afresh after the wait instead of being kept across
// it.
zr::Routine Drivercontroller::waiting() {
  co_await zr::wait_seconds(10);
  if (auto* a = find_animator(object())) a->set_integer(anim::state, 1);
}

}  // namespace zorvo

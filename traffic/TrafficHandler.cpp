/*
 * Halts and releases a traffic vehicle as the player enters and leaves its trigger, setting the
 * mover and the animator together. Either may be absent, and the other still reacts.
 */
#include "traffic/TrafficHandler.h"

#include "gameplay/AnimParams.h"
#include "gameplay/Tags.h"
#include "platform/anim/animator.h"
#include "platform/nav/waypoint_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace zorvo {

bool touches_player(zr::Collider& other) {
  if (other.object().compare_tag(tags::Player)) return true;
  const zr::Rigidbody* body = other.attached_rigidbody();
  // A collider on an untagged child part still counts through the body it is attached to.
  return body && body->object().compare_tag(tags::Player);
}

void TrafficHandler::on_trigger_enter(zr::Collider& other) {
  if (!touches_player(other)) return;
  // A pause, not a stop: stopping would end the route and strand the vehicle.
  if (auto* mover = object().get<zr::WaypointMover>()) mover->pause(0);
  if (auto* a = object().get<zr::Animator>()) a->set_bool(anim::stop, true);
}

void TrafficHandler::on_trigger_exit(zr::Collider& other) {
  if (!touches_player(other)) return;
  if (auto* a = object().get<zr::Animator>()) a->set_bool(anim::stop, false);
  if (auto* mover = object().get<zr::WaypointMover>()) mover->resume();
}

}  // namespace zorvo

/*
 * Moves traffic vehicles by a per-frame step, reports hits by the player and switches distant
 * vehicles off. AiVehicle changes its speed state and position through ops, and applies its step
 * in late_update. PlayerBump just fires an event list, so the wiring decides what a hit does.
 * TrafficSleep measures the distance to the player on a timer and toggles other components of its
 * object, but not itself, so it can wake the vehicle again.
 */
#include "traffic/AiVehicle.h"

#include "gameplay/Tags.h"
#include "gameplay/fare_session.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/waypoint_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace zorvo {

void AiVehicle::describe(zr::ClassBuilder<AiVehicle>& c) {
  c.field("speedMax", &AiVehicle::speedMax)
      .field("speedLerp", &AiVehicle::speedLerp)
      .field("speedRatio", &AiVehicle::speedRatio)
      .field("speedTarget", &AiVehicle::speedTarget)
      .field("speedCurrent", &AiVehicle::speedCurrent)
      .field("axRotationMultiplier", &AiVehicle::axRotationMultiplier)
      .field("ax", &AiVehicle::ax)
      .field("vectorSpeed", &AiVehicle::vectorSpeed)
      .field("vectorAx", &AiVehicle::vectorAx)
      .op("AddSpeedRatio", &AiVehicle::AddSpeedRatio)
      .op("Collided", &AiVehicle::Collided);
}

// Ratios add up over calls without a clamp: from 0 with speedMax 10, adding 0.5 gives a target of
// 5, and adding -0.5 brings it back to 0.
void AiVehicle::AddSpeedRatio(float ratio) {
  speedRatio += ratio;
  speedTarget = speedRatio * speedMax;
}

void AiVehicle::Collided() {
  const float distance = static_cast<float>(random_.range_int(2, 3));
  zr::Object& self = object();
  self.set_position(self.position() + self.forward() * distance);
}

// vectorSpeed is a step per frame, as no delta time enters here. With axRotationMultiplier 90 and
// a z of 0.1 the axles turn by 9 each frame. Only vectorAx.x is rewritten, so a y or z set from
// outside keeps them turning even at a standstill.
void AiVehicle::late_update() {
  zr::Object& self = object();
  if (vectorSpeed != zr::Vec3(0)) self.translate(self.rotation() * vectorSpeed);
  vectorAx.x = axRotationMultiplier * vectorSpeed.z;
  if (vectorAx == zr::Vec3(0)) return;
  for (const auto& axle : ax)
    if (zr::Object* a = axle.get()) a->rotate(vectorAx, false);
}

void PlayerBump::describe(zr::ClassBuilder<PlayerBump>& c) { c.field("onHit", &PlayerBump::onHit); }

void PlayerBump::on_collision_enter(const zr::Collision& collision) {
  // The tag may sit on the rigid body's object rather than on the object hit, so either one
  // counts.
  const bool player = (collision.object && collision.object->compare_tag(tags::Player)) ||
                      (collision.rigidbody && collision.rigidbody->object().compare_tag(tags::Player));
  if (player) onHit.fire();
}

void TrafficSleep::describe(zr::ClassBuilder<TrafficSleep>& c) {
  c.field("radius", &TrafficSleep::radius).field("interval", &TrafficSleep::interval);
}

// With no wait left, the first update checks at once.
void TrafficSleep::start() { wait_ = 0; }

void TrafficSleep::update() {
  wait_ -= engine().delta_time();
  if (wait_ > 0) return;
  wait_ = interval;
  if (!player_) player_ = player_vehicle(engine());
  const zr::Object* p = player_.get();
  // Without a player the vehicle sleeps; at exactly radius it stays awake.
  set_asleep(!p || glm::distance(p->position(), object().position()) > radius);
}

// Acts only on a change of state. Waking enables all of these components, even one that was
// already off before the sleep.
void TrafficSleep::set_asleep(bool asleep) {
  if (asleep == asleep_) return;
  asleep_ = asleep;
  zr::Object& self = object();
  if (auto* agent = self.get<zr::NavAgent>()) agent->set_enabled(!asleep);
  if (auto* mover = self.get<zr::WaypointMover>()) mover->set_enabled(!asleep);
  if (auto* a = self.get<zr::Animator>()) a->set_enabled(!asleep);
  // Colliders go with the body: without it they would stay behind as static ones.
  for (zr::Collider* c : self.get_all_in_children<zr::Collider>(true)) c->set_enabled(!asleep);
  if (auto* body = self.get<zr::Rigidbody>()) body->set_enabled(!asleep);
}

}  // namespace zorvo

/*
 * Splits the work between two callbacks: the frame update counts wheel references and keeps the
 * two timers, and the physics step reads that count and airTime to choose which forces to add.
 * Both look up their component on the same object each time, so a missing controller counts as no
 * wheels and a missing body gets no force.
 */
#include "world/HandleTyreGrip1.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace zorvo {

void HandleTyreGrip1::describe(zr::ClassBuilder<HandleTyreGrip1>& c) {
  // zVel is state only and stays out of the scene fields.
  c.field("unstableTime", &HandleTyreGrip1::unstableTime)
      .field("airTime", &HandleTyreGrip1::airTime)
      .field("tiresOnGround", &HandleTyreGrip1::tiresOnGround)
      .field("xVel", &HandleTyreGrip1::xVel)
      .field("tireGrip", &HandleTyreGrip1::tireGrip)
      .field("downforce", &HandleTyreGrip1::downforce);
}

void HandleTyreGrip1::start() {
  xVel = 0;
  zVel = 0;
}

void HandleTyreGrip1::update() {
  const float dt = engine().delta_time();
  tiresOnGround = 0;
  if (const auto* vc = object().get<zr::VehicleController>()) {
    for (const auto* wheel : {&vc->rear_left, &vc->front_left, &vc->rear_right, &vc->front_right}) {
      if (!*wheel) continue;
      airTime = 0;
      tiresOnGround += 1;
    }
  }
  if (tiresOnGround <= 0) airTime += dt;
  if (tiresOnGround > 3)
    unstableTime = 0;
  else
    unstableTime += dt;
}

void HandleTyreGrip1::fixed_update() {
  auto* body = object().get<zr::Rigidbody>();
  if (!body || !body->in_world()) return;
  const zr::Object& self = object();
  const zr::Quat rot = self.rotation();
  // The inverse rotation brings world velocity into the vehicle's own frame, so x is sideways slip
  // whatever the heading.
  const zr::Vec3 v = glm::inverse(rot) * body->velocity();
  xVel = v.x;
  zVel = v.z;
  if (tiresOnGround <= 0) {
    // Up to 0.3 s without a wheel the normal forces below still apply; at exactly 0.3 nothing is
    // added.
    if (airTime > kAirborneAfter) {
      body->add_force(zr::PhysicsWorld::of(engine()).gravity() * (2.0f * body->mass));
      return;
    }
    if (airTime == kAirborneAfter) return;
  }
  const float dt = engine().delta_time();
  // The minus sign opposes the slip: at xVel 2 and a grip of 1000 the factor is 2 * 1000 * -140 =
  // -280000 before dt, a push to the left.
  body->add_force(self.right() * (xVel * tireGrip * -140.0f) * dt);
  body->add_force(self.up() * -(downforce * std::abs(zVel)) * dt);
}

}  // namespace zorvo

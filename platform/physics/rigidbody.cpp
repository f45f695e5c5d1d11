/*
 * Wraps one Bullet body whose public settings may be written at any time. Enabling hands the body
 * to the PhysicsWorld, whose next sync builds its shape and puts it into Bullet; disabling or
 * destroying takes it out again. Settings reach Bullet by comparison: each push checks the fields
 * against the applied_ copies and sends only what differs. Forces and velocities go straight to
 * the Bullet body, and kinematic bodies ignore them.
 */
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bt_convert.h"
#include "platform/physics/bt_world.h"
#include "platform/physics/physics_world.h"

namespace zr {

Rigidbody::Rigidbody() {
  // Stands in as the shape while there are no solid colliders, so inertia can still be computed:
  // at mass 1 it is 0.4 * 1 * 0.05^2 = 0.001 per axis.
  placeholder_ = std::make_unique<btSphereShape>(0.05f);
  btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, placeholder_.get(), btVector3(1, 1, 1));
  body_ = std::make_unique<btRigidBody>(ci);
}

Rigidbody::~Rigidbody() {
  // Must run before the members are freed, since Bullet and the world's lists hold raw pointers to
  // them. After a disable world_ is null and this is skipped.
  if (world_) world_->remove_body(*this);
}

void Rigidbody::on_enable() { PhysicsWorld::of(engine()).add_body(*this); }

void Rigidbody::on_disable() {
  if (world_) world_->remove_body(*this);
}

namespace {
float damping_of(float per_second) {
  // Bullet keeps (1 - damping)^dt of the speed, so 1 - exp(-d) leaves exp(-d * dt). A drag of 0.5
  // gives about 0.39, leaving 61% after a second.
  if (!std::isfinite(per_second) || per_second <= 0) return 0;
  return std::clamp(1.0f - std::exp(-per_second), 0.0f, 1.0f);
}
}  // namespace

void Rigidbody::apply_settings() {
  if (!world_) return;
  if (is_kinematic != applied_kinematic_ || center_of_mass != applied_com_) {
    // A switch of kind or centre changes the body's group and frame: rebuild it. Switching
    // to kinematic stops it dead; back to simulated, it starts from rest.
    applied_kinematic_ = is_kinematic;
    applied_com_ = center_of_mass;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    world_->mark_dirty(*this);
  }
  // Bullet takes mass 0 as static, so zero, negative, tiny or non-finite masses become 0.001.
  const float m = std::isfinite(mass) && mass > 0.001f ? mass : 0.001f;
  // PhysicsWorld::rebuild sets applied_mass_ to -1 to force this branch, because inertia depends
  // on the new shape.
  if (m != applied_mass_ || is_kinematic != (body_->isKinematicObject())) {
    applied_mass_ = m;
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (is_kinematic) {
      body_->setMassProps(0, btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
      btVector3 inertia(0, 0, 0);
      body_->getCollisionShape()->calculateLocalInertia(m, inertia);
      body_->setMassProps(m, inertia);
    }
    // Comes after setMassProps, which marks a body of mass 0 as static; the flags computed above
    // drop that mark.
    body_->setCollisionFlags(flags);
    body_->updateInertiaTensor();
    applied_gravity_ = !use_gravity;  // gravity depends on the mass: set it again
  }
  if (drag != applied_drag_ || angular_drag != applied_angular_drag_) {
    applied_drag_ = drag;
    applied_angular_drag_ = angular_drag;
    body_->setDamping(damping_of(drag), damping_of(angular_drag));
  }
  if (use_gravity != applied_gravity_) {
    applied_gravity_ = use_gravity;
    if (use_gravity) {
      body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body_->setGravity(world_->bt().world().getGravity());
    } else {
      // Without this flag Bullet would give the body the world's gravity again whenever it is
      // added.
      body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body_->setGravity(btVector3(0, 0, 0));
    }
  }
}

Vec3 Rigidbody::velocity() const { return to_glm(body_->getLinearVelocity()); }
void Rigidbody::set_velocity(Vec3 v) {
  if (!is_kinematic) body_->setLinearVelocity(to_bt(v));
}
Vec3 Rigidbody::angular_velocity() const { return to_glm(body_->getAngularVelocity()); }
void Rigidbody::set_angular_velocity(Vec3 w) {
  if (!is_kinematic) body_->setAngularVelocity(to_bt(w));
}

void Rigidbody::add_force(Vec3 f, ForceMode mode) {
  if (is_kinematic || !std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) return;
  // Uses the mass Bullet divides by, not a field edit still waiting to be pushed.
  const float m = applied_mass_ > 0 ? applied_mass_ : mass;
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(to_bt(f)); break;
    case ForceMode::Acceleration: body_->applyCentralForce(to_bt(f * m)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(to_bt(f)); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + to_bt(f)); break;
  }
}

void Rigidbody::add_torque(Vec3 t, ForceMode mode) {
  if (is_kinematic || !std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(t.z)) return;
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(to_bt(t)); break;
    case ForceMode::Acceleration:
      // Inertia times angular acceleration gives the torque, so the body's inertia cancels out.
      body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * to_bt(t));
      break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(to_bt(t)); break;
    case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + to_bt(t)); break;
  }
}

Vec3 Rigidbody::point_velocity(Vec3 p) const {
  const btVector3 rel = to_bt(p) - body_->getCenterOfMassPosition();
  return to_glm(body_->getVelocityInLocalPoint(rel));
}

Vec3 Rigidbody::point_velocity_before_step(Vec3 p) const {
  const Vec3 rel = p - to_glm(body_->getCenterOfMassPosition());
  // Linear velocity plus spin cross offset: spin (0, 0, 2) at offset (3, 0, 0) adds (0, 6, 0).
  return pre_step_velocity_ + glm::cross(pre_step_angular_, rel);
}

// Only the object moves here; the next sync carries the pose to Bullet.
void Rigidbody::move_position(Vec3 world) { object().set_position(world); }
void Rigidbody::move_rotation(Quat world) { object().set_rotation(world); }

}  // namespace zr

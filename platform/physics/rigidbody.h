#pragma once
// A simulated (or kinematic) body. Its shape is made of the solid colliders on its object
// and on children that have no rigid body of their own; its triggers ride along with it.
#include <memory>
#include <vector>

#include "platform/core/component.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace zr {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // newtons, over the next physics step
  Impulse,         // newton-seconds, at once
  Acceleration,    // m/s^2 over the next step, whatever the mass
  VelocityChange,  // m/s at once, whatever the mass
};

class Rigidbody final : public Component {
 public:
  ZR_COMPONENT(Rigidbody);
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;           // kg
  float drag = 0.0f;           // per second: speed falls by exp(-drag) each second
  float angular_drag = 0.05f;  // per second
  bool use_gravity = true;
  bool is_kinematic = false;   // may change at any time, also as a field
  Vec3 center_of_mass{0};      // local offset from the object's origin

  static void describe(ClassBuilder<Rigidbody>& c) {
    c.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angular_drag", &Rigidbody::angular_drag)
        .field("use_gravity", &Rigidbody::use_gravity)
        .field("is_kinematic", &Rigidbody::is_kinematic)
        .field("center_of_mass", &Rigidbody::center_of_mass);
  }

  void set_kinematic(bool kinematic) { is_kinematic = kinematic; apply_settings(); }
  Vec3 velocity() const;
  void set_velocity(Vec3 v);
  Vec3 angular_velocity() const;  // radians per second, world axes
  void set_angular_velocity(Vec3 w);
  void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
  void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Velocity of the body at a world point (spin included).
  Vec3 point_velocity(Vec3 world_point) const;
  // The same, with the velocities the body had before the last physics step.
  Vec3 point_velocity_before_step(Vec3 world_point) const;
  // Kinematic bodies: where to be at the next step (the object moves there now).
  void move_position(Vec3 world);
  void move_rotation(Quat world);

  // For engine modules that drive the body directly (the vehicle).
  btRigidBody* bt_body() const { return body_.get(); }
  bool in_world() const { return in_world_; }

  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  void apply_settings();  // pushes the fields into Bullet (mass, drag, gravity, kinematic)

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> placeholder_;  // used while it has no solid collider
  std::vector<Handle<Collider>> solids_;           // compound child i is solids_[i]
  std::vector<Handle<Collider>> carried_triggers_;
  bool in_world_ = false;
  bool dirty_ = false;
  int group_ = 0;
  // What was last pushed into Bullet, to see field changes made behind our back.
  float applied_mass_ = -1, applied_drag_ = -1, applied_angular_drag_ = -1;
  bool applied_gravity_ = true, applied_kinematic_ = false;
  Vec3 applied_com_{0};
  // Velocities before the running step, for the impact speed of new collisions.
  Vec3 pre_step_velocity_{0};
  Vec3 pre_step_angular_{0};
  // Object pose after the last write-back; a different pose means someone moved it.
  Vec3 written_position_{0};
  Quat written_rotation_{1, 0, 0, 0};
};

}  // namespace zr

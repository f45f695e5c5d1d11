#pragma once
// Base of every collider. A collider under a Rigidbody (on its object or a parent) moves
// with that body; any other collider is static and follows its object's transform.
#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/physics/collision.h"

class btCollisionShape;
class btRigidBody;

namespace zr {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool is_trigger = false;
  Vec3 center{0};  // local offset of the shape on its object

  // The body this collider moves with, or none when it is static.
  Rigidbody* attached_rigidbody() const;
  // Call after changing the shape's numbers at run time so the world rebuilds it.
  void refresh();
  // Registration serial in the physics world; 0 while not in it.
  uint32_t serial() const { return serial_; }

  void on_enable() override;
  void on_disable() override;

  // The shape at the given object scale, centred on the collider's frame; nullptr when the
  // numbers make no shape (the world then leaves the collider out and logs why).
  virtual std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const = 0;
  // Moved by its transform like a kinematic body (characters), rather than static.
  virtual bool moves_by_transform() const { return false; }
  // Concave shapes cannot be carried by a rigid body.
  virtual bool concave() const { return false; }

 protected:
  Collider();
  template <class T>
  static void describe_base(ClassBuilder<T>& c) {
    c.field("is_trigger", &Collider::is_trigger).field("center", &Collider::center);
  }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  PhysicsWorld* world_ = nullptr;
  uint32_t serial_ = 0;
  Handle<Rigidbody> body_;               // set while part of a body
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btRigidBody> own_;     // static object, or a trigger carried by a body
  Vec3 local_position_{0};               // frame relative to the body (carried triggers)
  Quat local_rotation_{1, 0, 0, 0};
  int group_ = 0;                        // collision group of own_ while in the world
  bool in_world_ = false;
  bool dirty_ = false;
  size_t poll_index_ = SIZE_MAX;         // place in the world's list of polled statics
  Mat4 last_world_{0.0f};                // object matrix the static object was placed with
  uint64_t pose_seen_ = 0;               // transform clock when last_world_ was taken (0: never)
};

}  // namespace zr

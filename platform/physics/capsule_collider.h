/*
 * Capsule collider with a selectable long axis, its numbers registered after the base fields.
 */
#pragma once
#include "platform/physics/collider.h"

namespace zr {

class CapsuleCollider final : public Collider {
 public:
  ZR_COMPONENT(CapsuleCollider);
  float radius = 0.5f;
  // At radius 0.5 and height 2 the straight part between the caps is 1 long.
  float height = 2.0f;  // full length, caps included
  int32_t axis = 1;     // 0 x, 1 y, 2 z
  static void describe(ClassBuilder<CapsuleCollider>& c) {
    describe_base(c);
    c.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height).field("axis", &CapsuleCollider::axis);
  }
  std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
};

}  // namespace zr

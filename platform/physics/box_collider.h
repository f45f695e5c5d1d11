/*
 * Box collider described by its edge lengths, registered next to the base collider's fields.
 */
#pragma once
#include "platform/physics/collider.h"

namespace zr {

class BoxCollider final : public Collider {
 public:
  ZR_COMPONENT(BoxCollider);
  // Full edge lengths before the object's scale, not half extents.
  Vec3 size{1.0f};
  static void describe(ClassBuilder<BoxCollider>& c) {
    describe_base(c);
    c.field("size", &BoxCollider::size);
  }
  std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
};

}  // namespace zr

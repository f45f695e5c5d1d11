/*
 * Declares the sphere collider, whose radius is in local units and is described to the registry
 * after the shared collider fields; make_shape applies the scale.
 */
#pragma once
#include "platform/physics/collider.h"

namespace zr {

class SphereCollider final : public Collider {
 public:
  ZR_COMPONENT(SphereCollider);
  float radius = 0.5f;
  static void describe(ClassBuilder<SphereCollider>& c) {
    describe_base(c);
    c.field("radius", &SphereCollider::radius);
  }
  std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
};

}  // namespace zr

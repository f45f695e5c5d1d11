#pragma once
// The upright capsule of a walking character. It moves with its object (navigation agents
// and animations place it) and meets triggers and moving bodies like a kinematic body;
// disabling the component takes it out of the world.
#include "platform/physics/collider.h"

namespace zr {

class CharacterCollider final : public Collider {
 public:
  ZR_COMPONENT(CharacterCollider);
  float radius = 0.3f;
  float height = 1.8f;
  static void describe(ClassBuilder<CharacterCollider>& c) {
    describe_base(c);
    c.field("radius", &CharacterCollider::radius).field("height", &CharacterCollider::height);
  }
  std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
  bool moves_by_transform() const override { return true; }
};

}  // namespace zr

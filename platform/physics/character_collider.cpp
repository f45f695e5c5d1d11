/*
 * Builds the character's capsule with the axis fixed to y, so it stands upright on its object.
 */
#include "platform/physics/character_collider.h"

#include "platform/physics/shape_checks.h"

namespace zr {

std::unique_ptr<btCollisionShape> CharacterCollider::make_shape(Vec3 scale) const {
  return make_capsule(radius, height, 1, scale);
}

}  // namespace zr

/*
 * Passes the capsule's numbers and chosen axis to the shared make_capsule() helper.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/physics/shape_checks.h"

namespace zr {

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(Vec3 scale) const {
  return make_capsule(radius, height, axis, scale);
}

}  // namespace zr

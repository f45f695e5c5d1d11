/*
 * Sizes a Bullet sphere by the largest absolute axis scale, as it cannot be stretched: radius 0.5
 * at scale (1, -3, 2) gives 1.5.
 */
#include "platform/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/shape_checks.h"

namespace zr {

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  const float r = radius * std::max(s.x, std::max(s.y, s.z));
  // A zero, negative or non-finite result yields no shape.
  if (!positive(r)) return nullptr;
  return std::make_unique<btSphereShape>(r);
}

}  // namespace zr

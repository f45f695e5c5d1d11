/*
 * Builds a Bullet box from the scaled size, or nothing when a half extent fails positive().
 */
#include "platform/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/bt_convert.h"
#include "platform/physics/shape_checks.h"

namespace zr {

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(Vec3 scale) const {
  // Bullet takes half extents; abs accepts mirrored scales, so size 2 at scale -3 gives 3.
  const Vec3 half = glm::abs(size * scale) * 0.5f;
  if (!positive(half.x) || !positive(half.y) || !positive(half.z)) return nullptr;
  return std::make_unique<btBoxShape>(to_bt(half));
}

}  // namespace zr

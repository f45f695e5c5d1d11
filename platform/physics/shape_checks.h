#pragma once
// Shared checks for collider numbers coming from scene files.
#include <algorithm>
#include <cmath>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/core/math.h"

namespace zr {

inline bool positive(float v) { return std::isfinite(v) && v > 0; }

// A capsule along axis 0 (x), 1 (y) or 2 (z); height is the full length, caps included.
inline std::unique_ptr<btCollisionShape> make_capsule(float radius, float height, int axis, Vec3 scale) {
  const Vec3 s = glm::abs(scale);
  axis = std::clamp(axis, 0, 2);
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float r = radius * across;
  const float h = height * s[axis];
  if (!positive(r) || !std::isfinite(h)) return nullptr;
  const float straight = std::max(0.0f, h - 2 * r);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
  return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace zr

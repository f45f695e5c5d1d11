#pragma once
// View-frustum planes from a view-projection matrix, for culling by bounding spheres.
#include <array>

#include "platform/core/math.h"

namespace zr {

class Frustum {
 public:
  explicit Frustum(const Mat4& view_proj) {
    const Mat4 m = glm::transpose(view_proj);  // rows of view_proj
    planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (auto& p : planes_) p /= glm::length(Vec3(p));
  }
  bool sphere_visible(Vec3 center, float radius) const {
    for (const auto& p : planes_)
      if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    return true;
  }

 private:
  std::array<Vec4, 6> planes_;
};

}  // namespace zr

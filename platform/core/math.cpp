#include "platform/core/math.h"

#include <cmath>

namespace zr {

Quat euler_degrees(Vec3 d) {
  const Vec3 r = glm::radians(d);
  // A turn about one axis (a spinning prop, a steering wheel) is the common case: an axis
  // with no angle contributes the identity, so it is left out rather than multiplied in.
  Quat q(1, 0, 0, 0);
  if (r.y != 0) q = glm::angleAxis(r.y, Vec3(0, 1, 0));
  if (r.x != 0) q = q * glm::angleAxis(r.x, Vec3(1, 0, 0));
  if (r.z != 0) q = q * glm::angleAxis(r.z, Vec3(0, 0, 1));
  return q;
}

Vec3 to_euler_degrees(Quat q) {
  // Inverse of euler_degrees (Y * X * Z order).
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  float x, y, z;
  const float sx = -m[2][1];
  if (sx >= 0.99999f) {
    x = glm::half_pi<float>();
    y = std::atan2(m[1][0], m[0][0]);
    z = 0;
  } else if (sx <= -0.99999f) {
    x = -glm::half_pi<float>();
    y = std::atan2(-m[1][0], m[0][0]);
    z = 0;
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.0f;
    if (deg[i] >= 359.9995f || deg[i] == 0) deg[i] = 0;  // also turns -0 into 0
  }
  return deg;
}

float angle_degrees(Vec3 a, Vec3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-12f || lb < 1e-12f) return 0;
  return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

}  // namespace zr

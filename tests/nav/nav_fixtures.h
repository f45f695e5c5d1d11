#pragma once
// Small walkable layouts shared by the navigation tests and benchmarks.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/nav/nav_geometry.h"

namespace zr::nav_fixtures {

inline Mat4 at(Vec3 p) { return glm::translate(Mat4(1.0f), p); }

// A flat square of side `size` centred on the origin.
inline NavGeometry floor(float size) {
  NavGeometry g;
  g.add_box(Mat4(1.0f), Vec3(0), Vec3(size, 0, size));
  return g;
}

// A floor with a wall across the middle (x = 0) that leaves a gap at the far +z end only.
inline NavGeometry floor_with_wall(float size, float gap) {
  NavGeometry g = floor(size);
  const float wall_len = size - gap;
  g.add_box(at(Vec3(0, 1.5f, -size * 0.5f + wall_len * 0.5f)), Vec3(0), Vec3(1, 3, wall_len), true);
  return g;
}

// A city grid: blocks of buildings (obstacles) with pavements, separated by roads.
inline NavGeometry street_grid(float size, float block, float road) {
  NavGeometry g;
  g.add_box(Mat4(1.0f), Vec3(0), Vec3(size, 0, size));  // roads
  const float pitch = block + road;
  const int n = static_cast<int>(size / pitch);
  const float start = -size * 0.5f + road + block * 0.5f;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const Vec3 c(start + i * pitch, 0, start + j * pitch);
      g.add_box(at(c + Vec3(0, 0.075f, 0)), Vec3(0), Vec3(block, 0.15f, block));          // kerb-high pavement
      g.add_box(at(c + Vec3(0, 6.0f, 0)), Vec3(0), Vec3(block - 6, 12, block - 6), true);  // building
    }
  return g;
}

}  // namespace zr::nav_fixtures

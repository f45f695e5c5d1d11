#pragma once
// A triangle soup to bake a navmesh from (world space, y up). Each triangle is either a
// candidate floor (walkable where its slope allows) or an obstacle (only blocks). A floor
// says who uses it: walkers keep to pavements and crossings, vehicles to roads and
// crossings. Where floors of two kinds lie on each other, a pavement wins over a crossing
// and a crossing over a road (the kerb-side strip walkers reach a rickshaw on, zebras).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace zr {

enum class NavArea : uint8_t { Pavement = 0, Road = 1, Crossing = 2 };

struct NavGeometry {
  std::vector<float> vertices;     // x, y, z per vertex
  std::vector<int32_t> indices;    // three per triangle, counter-clockwise seen from above
  std::vector<uint8_t> obstacle;   // one per triangle: 1 = never walkable
  std::vector<uint8_t> area;       // one per triangle: a NavArea

  size_t vertex_count() const { return vertices.size() / 3; }
  size_t triangle_count() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
  void clear();

  // Appends a mesh given in local space, placed by `to_world`.
  void add_mesh(const Mat4& to_world, std::span<const Vec3> local_vertices, std::span<const uint32_t> local_indices,
                bool is_obstacle = false, NavArea kind = NavArea::Pavement);
  // A box of `size` centred on `center` (local space); a size with y == 0 gives a flat quad.
  void add_box(const Mat4& to_world, Vec3 center, Vec3 size, bool is_obstacle = false, NavArea kind = NavArea::Pavement);

  // World bounds of all vertices; false when empty.
  bool bounds(Vec3& min, Vec3& max) const;
};

}  // namespace zr

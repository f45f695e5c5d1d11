/*
 * Builds up the triangle soup that a navmesh is baked from and reports its extent. Boxes and flat
 * quads are turned into small vertex and index lists and passed to the same append step as full
 * meshes, so transforming, winding and index checks happen in one place. Vertices go in as loose
 * floats, while the obstacle and area lists run parallel to the triangles.
 */
#include "platform/nav/nav_geometry.h"

#include <algorithm>
#include <array>

namespace zr {

// All four lists go together: obstacle and area are read by triangle number and must match the
// indices.
void NavGeometry::clear() {
  vertices.clear();
  indices.clear();
  obstacle.clear();
  area.clear();
}

void NavGeometry::add_mesh(const Mat4& to_world, std::span<const Vec3> local_vertices,
                           std::span<const uint32_t> local_indices, bool is_obstacle, NavArea kind) {
  // Taken before the new vertices go in: with 4 vertices already stored, local index 2 becomes 6.
  const auto base = static_cast<int32_t>(vertex_count());
  // A mirroring transform flips the winding; keep faces pointing the way they did.
  const bool flip = glm::determinant(Mat4(to_world)) < 0;
  for (const Vec3& v : local_vertices) {
    const Vec4 w = to_world * Vec4(v, 1.0f);
    vertices.insert(vertices.end(), {w.x, w.y, w.z});
  }
  // One or two indices left over after the last full triangle are ignored: 8 indices give 2
  // triangles.
  const size_t usable = local_indices.size() - local_indices.size() % 3;
  for (size_t i = 0; i < usable; i += 3) {
    uint32_t a = local_indices[i], b = local_indices[i + 1], c = local_indices[i + 2];
    // An index past the vertex list would read foreign memory inside Recast: drop the triangle.
    if (a >= local_vertices.size() || b >= local_vertices.size() || c >= local_vertices.size()) continue;
    if (flip) std::swap(b, c);
    indices.insert(indices.end(), {base + static_cast<int32_t>(a), base + static_cast<int32_t>(b),
                                   base + static_cast<int32_t>(c)});
    obstacle.push_back(is_obstacle ? 1 : 0);
    area.push_back(static_cast<uint8_t>(kind));
  }
}

void NavGeometry::add_box(const Mat4& to_world, Vec3 center, Vec3 size, bool is_obstacle, NavArea kind) {
  const Vec3 h = glm::abs(size) * 0.5f;
  if (h.y == 0.0f) {
    const std::array<Vec3, 4> v{center + Vec3(-h.x, 0, -h.z), center + Vec3(-h.x, 0, h.z),
                                center + Vec3(h.x, 0, h.z), center + Vec3(h.x, 0, -h.z)};
    // Counter-clockwise seen from above (+y normal).
    const std::array<uint32_t, 6> idx{0, 1, 2, 0, 2, 3};
    add_mesh(to_world, v, idx, is_obstacle, kind);
    return;
  }
  std::array<Vec3, 8> v;
  // The bits of i pick the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. The index
  // table below relies on this numbering.
  for (int i = 0; i < 8; ++i)
    v[i] = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  // Outward-facing quads: -x, +x, -y, +y, -z, +z.
  const std::array<uint32_t, 36> idx{0, 4, 6, 0, 6, 2,  1, 3, 7, 1, 7, 5,  0, 1, 5, 0, 5, 4,
                                     2, 6, 7, 2, 7, 3,  0, 2, 3, 0, 3, 1,  4, 5, 7, 4, 7, 6};
  add_mesh(to_world, v, idx, is_obstacle, kind);
}

// When there are no vertices, min and max are left as the caller had them.
bool NavGeometry::bounds(Vec3& min, Vec3& max) const {
  if (vertices.empty()) return false;
  min = Vec3(vertices[0], vertices[1], vertices[2]);
  max = min;
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    const Vec3 p(vertices[i], vertices[i + 1], vertices[i + 2]);
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  return true;
}

}  // namespace zr

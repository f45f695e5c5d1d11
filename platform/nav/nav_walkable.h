#pragma once
// Marks geometry the navmesh is baked from: a box (or, with size.y == 0, a flat quad) in
// the object's local space, or a mesh handed over in code. An obstacle only blocks.
#include <vector>

#include "platform/core/component.h"
#include "platform/nav/nav_geometry.h"

namespace zr {

class NavWalkable : public Component {
 public:
  ZR_COMPONENT(NavWalkable);
  static void describe(ClassBuilder<NavWalkable>& c);

  Vec3 size{1, 0, 1};
  Vec3 center{0};
  bool obstacle = false;

  // A mesh in local space replaces the box.
  void set_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  void clear_mesh();
  bool has_mesh() const { return !mesh_indices_.empty(); }

  // Adds this object's triangles, in world space, to the geometry.
  void collect(NavGeometry& out) const;

 private:
  std::vector<Vec3> mesh_vertices_;
  std::vector<uint32_t> mesh_indices_;
};

}  // namespace zr

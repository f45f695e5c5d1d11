#pragma once
// Marks geometry the navmesh is baked from: a box (or, with size.y == 0, a flat quad) in
// the object's local space, or a mesh handed over in code. An obstacle only blocks. A floor's
// area says who uses it: "pavement" (walkers; the default), "road" (vehicles) or "crossing"
// (both).
#include <string>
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
  std::string area = "pavement";

  // A mesh in local space replaces the box.
  void set_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  void clear_mesh();
  bool has_mesh() const { return !mesh_indices_.empty(); }

  // Adds this object's triangles, in world space, to the geometry.
  void collect(NavGeometry& out) const;
  NavArea area_kind() const;

 private:
  std::vector<Vec3> mesh_vertices_;
  std::vector<uint32_t> mesh_indices_;
  mutable bool warned_ = false;
};

}  // namespace zr

#include "platform/nav/nav_walkable.h"

namespace zr {

void NavWalkable::describe(ClassBuilder<NavWalkable>& c) {
  c.field("size", &NavWalkable::size);
  c.field("center", &NavWalkable::center);
  c.field("obstacle", &NavWalkable::obstacle);
}

void NavWalkable::set_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  mesh_vertices_ = std::move(vertices);
  mesh_indices_ = std::move(indices);
}

void NavWalkable::clear_mesh() {
  mesh_vertices_.clear();
  mesh_indices_.clear();
}

void NavWalkable::collect(NavGeometry& out) const {
  const Mat4 world = object().world_matrix();
  if (has_mesh())
    out.add_mesh(world, mesh_vertices_, mesh_indices_, obstacle);
  else
    out.add_box(world, center, size, obstacle);
}

}  // namespace zr

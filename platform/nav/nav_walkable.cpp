/*
 * Turns one scene object into triangles for the bake, from its mesh if it has one and from its box
 * otherwise. The area is kept as text and translated at the moment of collecting, so edits to the
 * fields show up at the next collect.
 */
#include "platform/nav/nav_walkable.h"

#include "platform/core/log.h"

namespace zr {

void NavWalkable::describe(ClassBuilder<NavWalkable>& c) {
  c.field("size", &NavWalkable::size);
  c.field("center", &NavWalkable::center);
  c.field("obstacle", &NavWalkable::obstacle);
  c.field("area", &NavWalkable::area);
}

NavArea NavWalkable::area_kind() const {
  if (area == "road") return NavArea::Road;
  if (area == "crossing") return NavArea::Crossing;
  // Warns once per component; a later wrong value is baked as pavement without a message.
  if (area != "pavement" && !warned_) {
    warned_ = true;
    log_line("navigation: NavWalkable on " + object().path() + ": field \"area\" is \"" + area +
             "\"; expected \"pavement\", \"road\" or \"crossing\" (baked as pavement)");
  }
  return NavArea::Pavement;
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
  // A mesh without indices counts as no mesh, so the box is used then.
  if (has_mesh())
    out.add_mesh(world, mesh_vertices_, mesh_indices_, obstacle, area_kind());
  else
    out.add_box(world, center, size, obstacle, area_kind());
}

}  // namespace zr

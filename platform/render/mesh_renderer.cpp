/*
 * Registers the component's fields by name and maps texture offsets, asked for by shader property,
 * onto the one texture_offset field.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/log.h"

namespace zr {

// The cached mesh id and name are not registered, since they follow from mesh.
void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.field("mesh", &MeshRenderer::mesh)
      .field("color", &MeshRenderer::color)
      .field("cast_shadow", &MeshRenderer::cast_shadow)
      .field("pattern", &MeshRenderer::pattern)
      .field("pattern_scale", &MeshRenderer::pattern_scale)
      .field("texture_offset", &MeshRenderer::texture_offset);
}

// Any other property is logged and ignored; the getter answers zero for it without logging.
void MeshRenderer::set_texture_offset(std::string_view property, Vec2 offset) {
  if (property == "_MainTex") {
    texture_offset = offset;
    return;
  }
  log_line("MeshRenderer: the material has no texture property '" + std::string(property) + "'");
}

Vec2 MeshRenderer::get_texture_offset(std::string_view property) const {
  return property == "_MainTex" ? texture_offset : Vec2(0);
}

}  // namespace zr

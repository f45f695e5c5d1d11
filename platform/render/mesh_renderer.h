#pragma once
// Draws a mesh (a built-in primitive or a file under assets/meshes) in a flat colour,
// optionally with a procedural pattern that a texture offset scrolls.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/render/draw_list.h"

namespace zr {

class MeshRenderer : public Component {
 public:
  ZR_COMPONENT(MeshRenderer);
  std::string mesh = "box";
  Color color{1, 1, 1, 1};
  bool cast_shadow = false;  // a soft blob on the ground under the object
  int32_t pattern = 0;       // SurfacePattern: 0 plain, 1 stripes, 2 checker
  float pattern_scale = 1;
  Vec2 texture_offset{0};
  static void describe(ClassBuilder<MeshRenderer>& c);

  // The material's texture offset by shader property; the main texture is "_MainTex".
  void set_texture_offset(std::string_view property, Vec2 offset);
  Vec2 get_texture_offset(std::string_view property) const;

  // Resolved mesh id, cached by name for the renderer.
  MeshId cached_mesh_id = kNoMesh;
  std::string cached_mesh_name;
};

}  // namespace zr

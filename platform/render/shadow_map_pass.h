#pragma once
// The sun's shadow map (the High preset): a depth picture of the casters, seen along the
// sun, in a square box of `box` metres around the draw list's shadow focus (ahead of it,
// where the camera looks), `size` texels a side, its corners on whole texels so shadow
// edges do not crawl as the focus moves. The opaque pass then reads it for what reaches
// into the box. Wide flat slabs (ground, roads) cast nothing.
#include <string>
#include <utility>
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/render_pass.h"

namespace zr {

class ShadowMapPass : public ScenePass {
 public:
  bool init(std::string* error);
  ~ShadowMapPass() override;
  std::string_view name() const override { return "shadow-map"; }

  // The preset's choice: off leaves blob shadows only.
  void set(bool on, int size, float box_metres);
  bool on() const { return on_; }
  int size() const { return size_; }
  float box() const { return box_; }
  // The light's view-projection of the last map drawn.
  const Mat4& view_proj() const { return light_vp_; }

  bool wanted(const FrameContext&) const override { return on_; }
  void prepare(FrameContext& frame) override;
  void draw(FrameContext& frame) override;

 private:
  // How far ahead of the shadow focus the map's box is centred, in box sides.
  static constexpr float kLead = 0.3f;
  // The framebuffer and depth texture, made or resized for the size; false when the
  // driver cannot draw into them.
  bool bind_target();
  void place_box(const DrawList& list);
  void draw_casters(FrameContext& frame);

  GlProgram prog_;
  bool on_ = false;
  int size_ = 2048;
  float box_ = 70;
  GLuint fbo_ = 0, tex_ = 0;
  int tex_size_ = 0;
  Mat4 light_vp_{1};
  std::vector<InstanceGpu> instances_;
  std::vector<std::pair<MeshId, uint32_t>> items_;  // mesh, instance in the draw list
  struct Run {  // instances of one mesh, drawn in one instanced call
    MeshId mesh;
    size_t first, count;  // into instances_
  };
  std::vector<Run> runs_;
  std::vector<MeshVertex> merged_vertices_;
  MergedMeshes merged_;
};

}  // namespace zr

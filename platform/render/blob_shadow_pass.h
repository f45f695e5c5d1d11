#pragma once
// Blob shadows: a soft dark ellipse on the ground under each thing that casts one, blended
// over the opaque meshes. Drawn only when the sun's shadow map was not drawn this frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/render_pass.h"

namespace zr {

class BlobShadowPass : public ScenePass {
 public:
  bool init(std::string* error);
  std::string_view name() const override { return "blob-shadows"; }
  bool wanted(const FrameContext& frame) const override { return !frame.shadow_drawn && !frame.list.shadows.empty(); }
  void prepare(FrameContext& frame) override;
  void draw(FrameContext& frame) override;

 private:
  GlProgram prog_;
  std::unique_ptr<InstancedQuad> quads_;
  std::vector<float> scratch_;  // centre, strength, radii per blob
};

}  // namespace zr

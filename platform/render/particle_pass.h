#pragma once
// Particles: camera-facing sprites (smoke, sparks, the weather's rain and snow, light
// beams), streaked along their stretch, blended over everything drawn before them.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/render_pass.h"

namespace zr {

class ParticlePass : public ScenePass {
 public:
  bool init(std::string* error);
  std::string_view name() const override { return "particles"; }
  bool wanted(const FrameContext& frame) const override { return !frame.list.particles.empty(); }
  void prepare(FrameContext& frame) override;
  void draw(FrameContext& frame) override;

 private:
  GlProgram prog_;
  std::unique_ptr<InstancedQuad> quads_;
  std::vector<float> scratch_;  // position, size, colour, stretch per sprite
};

}  // namespace zr

#pragma once
// The sky: a dome round the camera shaded from the sky's colours and clouds, and the sun's
// disc where the clouds let it show. Drawn after the opaque meshes, only where the depth
// buffer is still empty, so no pixel is shaded twice.
#include <string>

#include "platform/render/gl_program.h"
#include "platform/render/render_pass.h"

namespace zr {

class SkyPass : public ScenePass {
 public:
  // False (with a reason) when its program does not build.
  bool init(std::string* error);
  ~SkyPass() override;
  std::string_view name() const override { return "sky"; }
  void prepare(FrameContext&) override {}
  void draw(FrameContext& frame) override;

 private:
  void build_dome();
  GlProgram prog_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei index_count_ = 0;
};

}  // namespace zr

#pragma once
// The 2D pass: the UI batch (rectangles, rounded panels, radial gauges, glyphs from the
// atlas) drawn over the scene at the window's full resolution, blended, in one draw per
// flush. Text is laid out by the Renderer (ui_renderer.cpp) into this pass's batch.
#include <memory>
#include <string>

#include "platform/render/font.h"
#include "platform/render/gl_program.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/render_pass.h"
#include "platform/render/ui_batch.h"

namespace zr {

class UiPass : public RenderPass {
 public:
  // False (with a reason) when the program does not build or the fonts cannot be read.
  bool init(std::string* error);
  ~UiPass() override;
  std::string_view name() const override { return "ui"; }

  UiBatch& batch() { return batch_; }
  GlyphAtlas& atlas() { return *atlas_; }
  const Font& font(bool bold) const { return bold ? *bold_ : *regular_; }
  // Draws the batch into the bound framebuffer of the window's size and empties it
  // (switched off: only empties it).
  void flush(int width, int height, FrameStats& stats);

 private:
  GlProgram prog_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::unique_ptr<Font> regular_, bold_;
  std::unique_ptr<GlyphAtlas> atlas_;
  UiBatch batch_;
};

}  // namespace zr

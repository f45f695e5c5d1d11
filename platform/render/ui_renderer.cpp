// The Renderer's 2D half: the UI batch and text.
#include <chrono>
#include <cmath>

#include "platform/render/renderer.h"

namespace zr {

// Lays the text out in the box, then queues one textured quad per visible glyph. The atlas is
// asked for each glyph at its pixel size, and running out of room there forces an early flush.
void Renderer::text(std::string_view utf8, const UiRect& box, const TextStyle& style) {
  // Whole sizes only, so 17.6 and 18 share the same atlas glyphs.
  const int px = static_cast<int>(std::lround(std::clamp(style.pixel_height, 1.0f, 1000.0f)));
  const Font& f = font(style.bold);
  TextLayout lay = layout_text(f, utf8, static_cast<float>(px), style.wrap ? box.w : 0);
  align_layout(lay, box.w, box.h, style.align, style.valign);
  const int font_index = style.bold ? 1 : 0;
  for (const auto& g : lay.glyphs) {
    // A space needs no quad; the layout has already moved the glyphs after it.
    if (g.codepoint == ' ') continue;
    const AtlasGlyph* ag = atlas_->get(f, font_index, g.codepoint, px);
    if (!ag) {
      // Full: draw what uses the old contents, then start the atlas over.
      flush_ui();
      // Quads already queued point into the old contents, so resetting before the flush would make
      // them show wrong glyphs.
      atlas_->reset();
      ag = atlas_->get(f, font_index, g.codepoint, px);
      // A glyph refused even by the fresh atlas is skipped and the rest of the text goes on.
      if (!ag) continue;
    }
    if (ag->width == 0) continue;
    // Snap to whole pixels: glyphs were rasterised for the pixel grid.
    const float x = std::round(box.x + g.x) + static_cast<float>(ag->x_offset);
    const float y = std::round(box.y + g.y) + static_cast<float>(ag->y_offset);
    ui_.glyph({x, y, static_cast<float>(ag->width), static_cast<float>(ag->height)}, ag->uv0, ag->uv1, style.color);
  }
}

Vec2 Renderer::measure_text(std::string_view utf8, float pixel_height, bool bold, float wrap_width) const {
  // Rounds the height as text() does, so the measured size matches what is drawn.
  const TextLayout lay = layout_text(font(bold), utf8, std::round(pixel_height), wrap_width);
  return {lay.width, lay.height};
}

void Renderer::flush_ui() {
  resolve_scene();  // the UI goes on top of the scaled-up scene, at full resolution
  // Comes after resolve_scene, which is needed even in a frame without UI.
  if (ui_.empty()) return;
  const auto t0 = std::chrono::steady_clock::now();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that a half-transparent shape over an opaque pixel leaves alpha
  // at 1; the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui_prog_.use();
  glUniform2f(ui_prog_.uniform("u_screen"), static_cast<float>(width_), static_cast<float>(height_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_->texture());
  glUniform1i(ui_prog_.uniform("u_atlas"), 0);
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.vertices().size() * sizeof(UiVertex)), ui_.vertices().data(),
               GL_STREAM_DRAW);
  // The index buffer binding is stored in the vertex array object, which therefore has to be bound
  // first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.indices().size() * sizeof(uint32_t)),
               ui_.indices().data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(ui_.indices().size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.draw_calls;
  glBindVertexArray(0);
  // A frame can flush more than once, so what was drawn must not be submitted again.
  ui_.clear();
  stats_.submit_ui_ms += std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Renderer::end_frame() {
  flush_ui();
  // glClear obeys the depth mask, so with writes left off a later depth clear would do nothing.
  glDepthMask(GL_TRUE);
}

}  // namespace zr

// The Renderer's 2D half: text laid out into the UI pass's batch, and the flushes.
#include <cmath>

#include "platform/render/renderer.h"

namespace zr {

void Renderer::text(std::string_view utf8, const UiRect& box, const TextStyle& style) {
  const int px = static_cast<int>(std::lround(std::clamp(style.pixel_height, 1.0f, 1000.0f)));
  const Font& f = font(style.bold);
  TextLayout lay = layout_text(f, utf8, static_cast<float>(px), style.wrap ? box.w : 0);
  align_layout(lay, box.w, box.h, style.align, style.valign);
  const int font_index = style.bold ? 1 : 0;
  GlyphAtlas& atlas = ui_.atlas();
  for (const auto& g : lay.glyphs) {
    if (g.codepoint == ' ') continue;
    const AtlasGlyph* ag = atlas.get(f, font_index, g.codepoint, px);
    if (!ag) {
      // Full: draw what uses the old contents, then start the atlas over.
      flush_ui();
      atlas.reset();
      ag = atlas.get(f, font_index, g.codepoint, px);
      if (!ag) continue;
    }
    if (ag->width == 0) continue;
    // Snap to whole pixels: glyphs were rasterised for the pixel grid.
    const float x = std::round(box.x + g.x) + static_cast<float>(ag->x_offset);
    const float y = std::round(box.y + g.y) + static_cast<float>(ag->y_offset);
    ui().glyph({x, y, static_cast<float>(ag->width), static_cast<float>(ag->height)}, ag->uv0, ag->uv1, style.color);
  }
}

Vec2 Renderer::measure_text(std::string_view utf8, float pixel_height, bool bold, float wrap_width) const {
  // Rounds the height as text() does, so the measured size matches what is drawn.
  const TextLayout lay = layout_text(font(bold), utf8, std::round(pixel_height), wrap_width);
  return {lay.width, lay.height};
}

void Renderer::flush_ui() {
  resolve_scene();  // the UI goes on top of the scaled-up scene, at full resolution
  ui_.flush(width_, height_, stats_);
}

void Renderer::end_frame() {
  flush_ui();
  // glClear obeys the depth mask, so with writes left off a later depth clear would do nothing.
  glDepthMask(GL_TRUE);
}

}  // namespace zr

#pragma once
// Glyphs rasterised on demand at their exact pixel size into one GL texture (R8), packed
// in shelves. When the atlas is full the caller flushes what it drew and resets it.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/render/font.h"

namespace zr {

struct AtlasGlyph {
  Vec2 uv0{0}, uv1{0};
  int width = 0, height = 0, x_offset = 0, y_offset = 0;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int size = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // nullptr when the atlas has no room left (reset() and try again).
  const AtlasGlyph* get(const Font& font, int font_index, uint32_t codepoint, int pixel_height);
  void reset();
  GLuint texture() const { return texture_; }
  size_t glyph_count() const { return glyphs_.size(); }
  float fullness() const { return static_cast<float>(shelf_y_ + shelf_h_) / static_cast<float>(size_); }

 private:
  int size_;
  GLuint texture_ = 0;
  int pen_x_ = 1, shelf_y_ = 1, shelf_h_ = 0;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace zr

/*
 * Turns a font, codepoint and pixel height into a rectangle of one shared single-channel texture,
 * rasterising on the first request and answering repeats from a map. New bitmaps go left to right
 * along a shelf, and a new shelf opens when the row is full. Pointers handed out stay valid until
 * reset(), which empties the map but keeps the texture.
 */
#include "platform/render/glyph_atlas.h"

#include <vector>

namespace zr {

GlyphAtlas::GlyphAtlas(int size) : size_(size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<uint8_t> zero(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  // Glyphs are drawn at their own pixel size, so nearest-free linear sampling stays crisp.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::reset() {
  glyphs_.clear();
  pen_x_ = 1;
  shelf_y_ = 1;
  shelf_h_ = 0;
}

const AtlasGlyph* GlyphAtlas::get(const Font& font, int font_index, uint32_t cp, int px) {
  // Codepoint in bits 0 to 20, pixel height in 21 to 32, font index in 33 to 40, so heights below
  // 4096 and font indices below 256 get distinct keys.
  const uint64_t key = uint64_t(cp) | (uint64_t(static_cast<uint32_t>(px) & 0xFFFu) << 21) | (uint64_t(font_index & 0xFF) << 33);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  GlyphBitmap bmp = font.rasterize(cp, static_cast<float>(px));
  AtlasGlyph g;
  g.width = bmp.width;
  g.height = bmp.height;
  g.x_offset = bmp.x_offset;
  g.y_offset = bmp.y_offset;
  // A bitmap without width takes no room but is still cached, so it is not rasterised again.
  if (bmp.width > 0) {
    if (bmp.width + 2 > size_ || bmp.height + 2 > size_) return nullptr;  // larger than the atlas: not drawable
    if (pen_x_ + bmp.width + 1 > size_) {
      shelf_y_ += shelf_h_ + 1;
      pen_x_ = 1;
      shelf_h_ = 0;
    }
    if (shelf_y_ + bmp.height + 1 > size_) return nullptr;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, pen_x_, shelf_y_, bmp.width, bmp.height, GL_RED, GL_UNSIGNED_BYTE,
                    bmp.pixels.data());
    const float s = 1.0f / static_cast<float>(size_);
    g.uv0 = {pen_x_ * s, shelf_y_ * s};
    g.uv1 = {(pen_x_ + bmp.width) * s, (shelf_y_ + bmp.height) * s};
    // One empty texel keeps linear sampling from picking up the neighbour: a 20 wide glyph at pen
    // 1 moves the pen to 22.
    pen_x_ += bmp.width + 1;
    if (bmp.height > shelf_h_) shelf_h_ = bmp.height;
  }
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace zr

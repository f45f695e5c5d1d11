#pragma once
// A TrueType font through stb_truetype: metrics and glyph bitmaps rasterised at the exact
// pixel size asked for (so text stays sharp at any size). No GL here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

struct GlyphBitmap {
  int width = 0, height = 0;
  int x_offset = 0, y_offset = 0;  // from the pen position on the baseline to the bitmap's top-left
  std::vector<uint8_t> pixels;      // width*height coverage values
};

struct FontMetrics {
  float ascent = 0, descent = 0, line_gap = 0;  // pixels; descent is negative
  float line_height() const { return ascent - descent + line_gap; }
};

class Font {
 public:
  static std::unique_ptr<Font> load(const std::string& path, std::string* error = nullptr);
  static std::unique_ptr<Font> from_memory(std::vector<uint8_t> data, std::string* error = nullptr);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  FontMetrics metrics(float pixel_height) const;
  float advance(uint32_t codepoint, float pixel_height) const;
  float kerning(uint32_t left, uint32_t right, float pixel_height) const;
  bool has_glyph(uint32_t codepoint) const;
  GlyphBitmap rasterize(uint32_t codepoint, float pixel_height) const;

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// UTF-8 to code points; malformed bytes become U+FFFD instead of being dropped silently.
std::vector<uint32_t> decode_utf8(std::string_view text);

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct PlacedGlyph {
  uint32_t codepoint = 0;
  float x = 0, y = 0;  // pen position on the baseline, relative to the layout's top-left
  float advance = 0;   // so line widths need not ask the font again
};

struct TextLine {
  size_t first = 0, count = 0;  // glyph range
  float width = 0;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  float width = 0, height = 0;
  float pixel_height = 0;
};

// Lays text out in lines: '\n' breaks, and words wrap at max_width when it is above 0.
// Glyphs are placed left-aligned; align_layout() shifts lines inside a box.
TextLayout layout_text(const Font& font, std::string_view utf8, float pixel_height, float max_width = 0,
                       float line_spacing = 1.0f);
void align_layout(TextLayout& layout, float box_width, float box_height, TextAlign h, TextVAlign v);

}  // namespace zr

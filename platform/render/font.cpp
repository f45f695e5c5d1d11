/*
 * Reads TrueType data through stb_truetype and turns UTF-8 text into placed glyphs. Every size
 * query scales the font's own units to the pixel height asked for, so one Font serves all sizes.
 * layout_text() decodes the text, advances a pen glyph by glyph and wraps words; align_layout()
 * then moves the finished lines inside a box.
 */
#include "platform/render/font.h"
#include "platform/core/file_read.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace zr {

struct Font::Impl {
  // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay
  // unchanged for as long as info is used.
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::from_memory(std::vector<uint8_t> data, std::string* error) {
  std::unique_ptr<Font> f(new Font());
  f->impl_->data = std::move(data);
  // Empty data gets offset -1, so stb_truetype is never handed a null buffer.
  const int offset = f->impl_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->impl_->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f->impl_->info, f->impl_->data.data(), offset)) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  return f;
}

std::unique_ptr<Font> Font::load(const std::string& path, std::string* error) {
  std::string why;
  const auto text = read_content_file(path, &why);
  if (!text) {
    if (error) *error = path + ": " + why;
    return nullptr;
  }
  std::vector<uint8_t> data(text->begin(), text->end());
  auto f = from_memory(std::move(data), &why);
  if (!f && error) *error = path + ": " + why;
  return f;
}

FontMetrics Font::metrics(float px) const {
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
  // This scale makes ascent minus descent equal px, so the line gap comes on top of the pixel
  // height asked for.
  const float s = stbtt_ScaleForPixelHeight(&impl_->info, px);
  return {a * s, d * s, g * s};
}

float Font::advance(uint32_t cp, float px) const {
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
  return adv * stbtt_ScaleForPixelHeight(&impl_->info, px);
}

float Font::kerning(uint32_t l, uint32_t r, float px) const {
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(l), static_cast<int>(r)) *
         stbtt_ScaleForPixelHeight(&impl_->info, px);
}

bool Font::has_glyph(uint32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0; }

GlyphBitmap Font::rasterize(uint32_t cp, float px) const {
  GlyphBitmap b;
  const float s = stbtt_ScaleForPixelHeight(&impl_->info, px);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
  b.width = x1 - x0;
  b.height = y1 - y0;
  b.x_offset = x0;
  b.y_offset = y0;
  // Glyphs without ink, such as the space, have an empty box; they return no pixels, and their
  // width comes from advance() alone.
  if (b.width <= 0 || b.height <= 0) {
    b.width = b.height = 0;
    return b;
  }
  b.pixels.assign(static_cast<size_t>(b.width * b.height), 0);
  stbtt_MakeCodepointBitmap(&impl_->info, b.pixels.data(), b.width, b.height, b.width, s, s, static_cast<int>(cp));
  return b;
}

std::vector<uint32_t> decode_utf8(std::string_view t) {
  std::vector<uint32_t> out;
  out.reserve(t.size());
  size_t i = 0;
  while (i < t.size()) {
    const auto c = static_cast<uint8_t>(t[i]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead. For E2 82 AC the length is 3, the lead gives 2, and the next two bytes make it 0x82,
    // then 0x20AC.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > t.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<uint8_t>(t[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      // Skips a single byte, not the whole sequence, so a valid character right after the bad byte
      // is still found.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

TextLayout layout_text(const Font& font, std::string_view utf8, float px, float max_width, float line_spacing) {
  TextLayout lay;
  lay.pixel_height = px;
  if (px <= 0) return lay;
  const auto cps = decode_utf8(utf8);
  const FontMetrics m = font.metrics(px);
  const float line_h = m.line_height() * line_spacing;
  float pen_x = 0;
  TextLine line;
  size_t word_start = 0;  // glyph index of the first glyph of the current word
  uint32_t prev = 0;
  auto baseline = [&](size_t line_index) { return m.ascent + line_h * static_cast<float>(line_index); };
  // Closes the current line at glyph index end and starts the next one there. Spaces don't count
  // toward the width, so trailing ones don't push centred or right-aligned text aside.
  auto end_line = [&](size_t end) {
    line.count = end - line.first;
    float w = 0;
    for (size_t k = line.first; k < end; ++k) {
      const auto& g = lay.glyphs[k];
      if (g.codepoint != ' ') w = std::max(w, g.x + g.advance);
    }
    line.width = w;
    lay.lines.push_back(line);
    line = TextLine{};
    line.first = end;
  };
  for (uint32_t cp : cps) {
    if (cp == '\r') continue;
    if (cp == '\n') {
      end_line(lay.glyphs.size());
      pen_x = 0;
      prev = 0;
      word_start = lay.glyphs.size();
      continue;
    }
    if (prev) pen_x += font.kerning(prev, cp, px);
    const float adv = font.advance(cp, px);
    // The next word starts after this space, which itself stays on the old line and never causes a
    // wrap.
    if (cp == ' ') word_start = lay.glyphs.size() + 1;
    // With advances of 10 and max_width 50, the e of "ab cdef" would end at 60. The line closes
    // after the space, c and d move from 30 and 40 to 0 and 10, and e lands at 20. The last
    // condition keeps at least one glyph on a line, however narrow the box.
    if (max_width > 0 && cp != ' ' && pen_x + adv > max_width && lay.glyphs.size() > line.first) {
      // Move the current word to a new line; a word longer than the line breaks where it must.
      size_t move_from = word_start > line.first ? word_start : lay.glyphs.size();
      end_line(move_from);
      const float shift = move_from < lay.glyphs.size() ? lay.glyphs[move_from].x : pen_x;
      for (size_t k = move_from; k < lay.glyphs.size(); ++k) {
        lay.glyphs[k].x -= shift;
        lay.glyphs[k].y = baseline(lay.lines.size());
      }
      pen_x -= shift;
      // The moved word now begins its line, so if it overflows again it is broken at the glyph
      // instead of being moved once more.
      word_start = line.first;
    }
    lay.glyphs.push_back({cp, pen_x, baseline(lay.lines.size()), adv});
    pen_x += adv;
    prev = cp;
  }
  // Runs even for empty text, so there is at least one line and the size() - 1 below can't wrap
  // around.
  end_line(lay.glyphs.size());
  for (const auto& l : lay.lines) lay.width = std::max(lay.width, l.width);
  lay.height = line_h * static_cast<float>(lay.lines.size() - 1) + m.ascent - m.descent;
  return lay;
}

// Shifts the glyphs in place by each line's own width, so it should run once per layout; a second
// call would add the offsets again. Text larger than the box gets negative offsets when centred or
// aligned right or bottom.
void align_layout(TextLayout& lay, float box_w, float box_h, TextAlign h, TextVAlign v) {
  const float dy = v == TextVAlign::Top ? 0 : v == TextVAlign::Middle ? (box_h - lay.height) * 0.5f : box_h - lay.height;
  for (const auto& l : lay.lines) {
    const float dx = h == TextAlign::Left ? 0 : h == TextAlign::Center ? (box_w - l.width) * 0.5f : box_w - l.width;
    for (size_t k = l.first; k < l.first + l.count; ++k) {
      lay.glyphs[k].x += dx;
      lay.glyphs[k].y += dy;
    }
  }
}

}  // namespace zr

/*
 * Checks the text side of rendering in two parts. The UTF-8 table calls the decoder directly and
 * needs no font, while the fixture loads a real font file before each test and passes it to the
 * layout, alignment and rasterizing calls. Layout results are read through their lines, whose
 * first and count index into one shared glyph array.
 */
#include <gtest/gtest.h>

#include "platform/render/font.h"

namespace zr {
namespace {

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    const char* text;
    std::vector<uint32_t> expect;
  };
  // Each rejected byte yields one U+FFFD and decoding resumes at the following byte, so the
  // three-byte surrogate gives three.
  const Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},                       // é
      {"\xE2\x82\xB9", {0x20B9}},                 // rupee sign
      {"\xF0\x9F\x9B\xBA", {0x1F6FA}},            // 4-byte form
      {"\xC3", {0xFFFD}},                          // truncated
      {"\xC3(", {0xFFFD, '('}},                    // bad continuation keeps the next byte
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong '/'
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
      {"\xFF", {0xFFFD}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decode_utf8(c.text), c.expect);
  }
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &err);
    // A fatal failure here keeps the test body from running, so the tests can dereference font
    // freely.
    ASSERT_TRUE(font) << err;
  }
  std::unique_ptr<Font> font;
};

TEST_F(FontTest, WrapsWordsInsideTheWidth) {
  const float px = 20;
  const auto one = layout_text(*font, "pick up the passenger at the market", px);
  ASSERT_EQ(one.lines.size(), 1u);
  // Two lines of 0.45 hold only about 0.9 of the text, so at least three are needed.
  const float wrap = one.width * 0.45f;
  const auto lay = layout_text(*font, "pick up the passenger at the market", px, wrap);
  EXPECT_GE(lay.lines.size(), 3u);
  for (const auto& l : lay.lines) EXPECT_LE(l.width, wrap + 0.5f);
  // Words stay whole: every line but the first starts at x = 0 with a letter.
  for (size_t i = 1; i < lay.lines.size(); ++i) {
    EXPECT_NE(lay.glyphs[lay.lines[i].first].codepoint, uint32_t(' '));
    EXPECT_FLOAT_EQ(lay.glyphs[lay.lines[i].first].x, 0);
  }
  EXPECT_GT(lay.height, one.height * 2.5f);
}

TEST_F(FontTest, NewlinesAndAlignment) {
  auto lay = layout_text(*font, "TIMER\n60", 30);
  ASSERT_EQ(lay.lines.size(), 2u);
  EXPECT_GT(lay.glyphs[lay.lines[1].first].y, lay.glyphs[0].y);
  align_layout(lay, 200, 100, TextAlign::Right, TextVAlign::Bottom);
  const auto& l1 = lay.lines[1];
  const auto& last = lay.glyphs[l1.first + l1.count - 1];
  // A glyph's x is its left pen position, so adding the advance gives the line's right edge, 200
  // in this box.
  EXPECT_NEAR(last.x + font->advance(last.codepoint, 30), 200, 1.0f);
}

TEST_F(FontTest, GlyphBitmapsScaleWithSize) {
  const auto small = font->rasterize('W', 12), big = font->rasterize('W', 48);
  EXPECT_GT(small.width, 0);
  // 48 / 12 = 4; bitmap widths are whole pixels, hence the wide tolerance.
  EXPECT_NEAR(float(big.width) / float(small.width), 4.0f, 0.8f);
  EXPECT_EQ(font->rasterize(' ', 20).width, 0);
  EXPECT_TRUE(font->has_glyph(0xE9));
}

}  // namespace
}  // namespace zr

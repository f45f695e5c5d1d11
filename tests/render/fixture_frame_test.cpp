// A small fixture scene drawn offscreen by the renderer and held against the pictures in
// tests/render/frames/: a ground with blob shadows or the sun's shadow map, a tower, a striped
// box, a row of small props drawn merged, a textured model, rain and sparks, the sky with
// clouds, and a UI panel with a gauge and text. Any change to what the renderer draws shows here.
//
// After a change meant to alter the picture, look at the new frames and write them anew:
//   ZR_WRITE_FRAMES=1 build-release/tests/render/zr_render_tests --gtest_filter='FixtureFrame*'
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/model_data.h"
#include "tests/render/fixture_frame.h"
#include "tests/render/gl_fixture.h"

#ifndef ZR_RENDER_FRAMES
#error "ZR_RENDER_FRAMES names the folder of the reference frames"
#endif

namespace zr::test {
namespace {

// One preset of the fixture: how the renderer is set and which reference it is held to.
struct FrameCase {
  const char* name;
  bool shadow_map;
  float scene_scale;
  bool fine_filtering;
};
constexpr FrameCase kCases[] = {
    {"default", false, 0.5f, false},  // blob shadows, the scene at half size and scaled up
    {"high", true, 1.0f, true},       // the shadow map, full size
};

std::string reference_path(const FrameCase& c) { return std::string(ZR_RENDER_FRAMES) + "/" + c.name + ".png"; }

RgbaImage read_reference(const std::string& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = "cannot open " + path;
    return {};
  }
  ModelTexture file;
  file.encoded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return file.decode(why);
}

// How far two frames differ: pixels with any channel off by more than `tolerance`.
int differing_pixels(const RgbaImage& a, const RgbaImage& b, int tolerance) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    bool off = false;
    for (size_t k = 0; k < 3; ++k) off |= std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > tolerance;
    n += off;
  }
  return n;
}

class FixtureFrame : public GlTest {
 protected:
  RgbaImage draw(const FrameCase& c) {
    renderer->set_shadow_map(c.shadow_map, 1024, 40);
    renderer->set_scene_scale(c.scene_scale);
    renderer->set_fine_filtering(c.fine_filtering);
    return draw_fixture_frame(*renderer, fixture_);
  }
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    fixture_ = build_fixture_scene(*renderer);
  }
  FixtureScene fixture_;
};

// The tolerance allows a driver's rounding on another processor (a shadow edge's texel, a
// blended sprite's last bit): a channel within 3 of the reference, and at most 0.2% of the
// pixels past that.
constexpr int kChannelTolerance = 3;
constexpr double kOffPixelShare = 0.002;

TEST_F(FixtureFrame, MatchesTheReferencePictures) {
  for (const FrameCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const RgbaImage img = draw(c);
    keep(img, std::string("fixture_") + c.name);
    if (std::getenv("ZR_WRITE_FRAMES")) {
      std::string why;
      ASSERT_TRUE(write_png(reference_path(c), img, &why)) << why;
      continue;
    }
    std::string why;
    const RgbaImage want = read_reference(reference_path(c), &why);
    ASSERT_FALSE(want.empty()) << why;
    ASSERT_EQ(img.width, want.width);
    ASSERT_EQ(img.height, want.height);
    const int off = differing_pixels(img, want, kChannelTolerance);
    EXPECT_LE(off, int(kOffPixelShare * img.width * img.height)) << "pixels differing from " << reference_path(c);
  }
}

// Each pass switched off takes its part out of the picture, so the comparison above fails;
// a pass with nothing to do in a preset (blob shadows under the shadow map) changes nothing.
TEST_F(FixtureFrame, EachPassSwitchedOffLeavesItsPartOut) {
  struct Off {
    const char* frame;
    const char* pass;
    bool changes;
  };
  const Off cases[] = {
      {"default", "opaque", true},     {"default", "sky", true},       {"default", "blob-shadows", true},
      {"default", "particles", true},  {"default", "ui", true},        {"default", "shadow-map", false},
      {"high", "shadow-map", true},    {"high", "opaque", true},       {"high", "sky", true},
      {"high", "particles", true},     {"high", "ui", true},           {"high", "blob-shadows", false},
  };
  ASSERT_EQ(renderer->passes().size(), 6u);
  for (const Off& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + " without " + c.pass);
    const FrameCase& fc = std::string(c.frame) == "default" ? kCases[0] : kCases[1];
    std::string why;
    const RgbaImage want = read_reference(reference_path(fc), &why);
    ASSERT_FALSE(want.empty()) << why;
    RenderPass* pass = renderer->pass(c.pass);
    ASSERT_TRUE(pass);
    pass->set_enabled(false);
    const RgbaImage img = draw(fc);
    pass->set_enabled(true);
    keep(img, std::string("fixture_") + c.frame + "_without_" + c.pass);
    const int off = differing_pixels(img, want, kChannelTolerance);
    const int allowed = int(kOffPixelShare * img.width * img.height);
    if (c.changes)
      EXPECT_GT(off, allowed);
    else
      EXPECT_LE(off, allowed);
  }
  EXPECT_EQ(renderer->pass("bloom"), nullptr);
}

}  // namespace
}  // namespace zr::test

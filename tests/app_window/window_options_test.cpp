// The command-line flags of the windowed game.
#include <gtest/gtest.h>

#include "app/options.h"

namespace zr {
namespace {

// 90 is exact in binary, so the cap is compared with plain equality; 0.7 is not, so the scale gets
// a float comparison.
TEST(WindowOptions, ParsesPacingAndSceneResolution) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse_options({"--no-vsync", "--fps-cap", "90", "--render-scale", "0.7", "--fullscreen"}, &o, &error))
      << error;
  EXPECT_FALSE(o.vsync);
  EXPECT_EQ(o.frame_cap, 90.0);
  EXPECT_FLOAT_EQ(o.render_scale, 0.7f);
  Options d;
  // An empty command line is valid and leaves the defaults in place.
  ASSERT_TRUE(parse_options({}, &d, &error));
  EXPECT_TRUE(d.vsync);
  EXPECT_FLOAT_EQ(d.render_scale, 0.0f) << "no scale given: the quality preset's";
  EXPECT_FALSE(d.auto_render_scale);
}

TEST(WindowOptions, RejectsBadValues) {
  // "nan" needs its own case because it compares false against both limits, so a check for too
  // small or too large would let it through. The last two lists pair --screenshot with a flag it
  // cannot be combined with.
  const std::vector<std::vector<std::string>> bad = {
      {"--fps-cap"},          {"--fps-cap", "-1"},         {"--fps-cap", "fast"},     {"--render-scale", "0.1"},
      {"--render-scale", "2"}, {"--render-scale", "0.5x"}, {"--render-scale", "nan"}, {"--render-scale", ""},
      {"--headless", "--screenshot", "a.png"}, {"--script", "s.zs", "--screenshot", "a.png"}};
  for (const auto& args : bad) {
    Options o;
    std::string error;
    // A list may hold the flag alone, so its second element is read only when there is one.
    EXPECT_FALSE(parse_options(args, &o, &error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace zr

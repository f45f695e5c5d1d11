/*
 * Checks how parse_options turns a list of argument strings into an Options value. An accepted
 * list fills the fields that its flags name, and a refused one returns false and leaves a message
 * in the error string.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace zr {
namespace {

TEST(Options, ParsesTheGameFlags) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse_options({"--headless", "--script", "a.zs", "--data-dir", "/tmp/z", "--size", "1920x1080",
                             "--frames", "10", "--assets", "/opt/zr/assets"},
                            &o, &error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(*o.script, "a.zs");
  EXPECT_EQ(*o.data_dir, "/tmp/z");
  EXPECT_EQ(o.width, 1920);
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(*o.assets, "/opt/zr/assets");
}

TEST(Options, BakeNavRunsHeadlessOnTheNamedScene) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse_options({"--bake-nav", "--scene", "CityView"}, &o, &error)) << error;
  EXPECT_TRUE(o.bake_nav);
  // No --headless was passed here: --bake-nav turns it on by itself.
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(*o.scene, "CityView");
}

TEST(Options, RejectsBadCommandLines) {
  // Covers missing values, an empty path, a negative count, a malformed size and two flags that
  // exclude each other. 20x20 is well formed but still refused.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "-3"}, {"--size", "12x"}, {"--size", "20x20"}, {"--bogus"},
      {"--windowed", "--fullscreen"}, {"--assets"}, {"--assets", ""}};
  for (const auto& args : bad) {
    Options o;
    std::string error;
    EXPECT_FALSE(parse_options(args, &o, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace zr

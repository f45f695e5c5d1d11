// The command-line flags of the windowed game.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/windowed.h"
#include "platform/store/settings.h"
#include "platform/window/window.h"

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

// Without --size the window takes the size it was left at, or the largest that fits.
TEST(WindowOptions, SizeGivenOnlyWithSize) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse_options({}, &o, &error));
  EXPECT_FALSE(o.size_given);
  ASSERT_TRUE(parse_options({"--size", "1600x900"}, &o, &error));
  EXPECT_TRUE(o.size_given);
  EXPECT_EQ(o.width, 1600);
  EXPECT_EQ(o.height, 900);
}

TEST(WindowSizing, AWindowFitsTheDisplaysUsableArea) {
  struct Case {
    WindowSize asked, usable;
    bool fill;
    WindowSize opens;
  };
  const Case cases[] = {
      {{1280, 720}, {1920, 1050}, false, {1280, 720}},   // fits as asked
      {{1280, 720}, {1920, 1050}, true, {1920, 1050}},   // the largest that fits
      {{2560, 1440}, {1366, 738}, false, {1366, 738}},   // a saved size from a bigger screen
      {{1280, 720}, {0, 0}, true, {1280, 720}},          // no display known: as asked
      {{10, 10}, {1920, 1080}, false, {64, 64}},         // never smaller than a usable window
  };
  for (const Case& c : cases) {
    const WindowSize got = fit_window(c.asked, c.usable, c.fill);
    EXPECT_EQ(got.width, c.opens.width) << c.asked.width << "x" << c.asked.height << " on " << c.usable.width;
    EXPECT_EQ(got.height, c.opens.height) << c.asked.width << "x" << c.asked.height << " on " << c.usable.width;
  }
}

TEST(WindowSizing, TheSizeLeftIsSavedAndABadOneIgnored) {
  settings().open_in_memory();
  EXPECT_EQ(saved_window_size().width, 0) << "never saved: none";
  save_window_size({1600, 900});
  EXPECT_EQ(saved_window_size().width, 1600);
  EXPECT_EQ(saved_window_size().height, 900);
  save_window_size({100, 50});  // not a size to keep
  EXPECT_EQ(saved_window_size().width, 1600);
  settings().write_int("WindowWidth", -5);  // a damaged store
  EXPECT_EQ(saved_window_size().width, 0);
  EXPECT_EQ(saved_window_size().height, 0);
}

}  // namespace
}  // namespace zr

// The render scale the frame rate picks: down while frames are late, up while they are on
// time, nothing in between, and a step up that fails waits longer before the next.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/auto_scale.h"

namespace zr::test {
namespace {

struct Stretch {
  double ms;
  double seconds;
};

float play(AutoRenderScale& a, const std::vector<Stretch>& runs) {
  for (const Stretch& r : runs)
    for (double t = 0; t < r.seconds; t += r.ms / 1000.0) a.observe(r.ms);
  return a.scale();
}

TEST(AutoRenderScale, FollowsTheFrameTimeWithABandBetween) {
  struct Case {
    const char* what;
    float start;
    std::vector<Stretch> runs;
    float expected;
  };
  const double on_time = 16.7, late = 25, between = 18.5;
  const Case cases[] = {
      {"on time at full size stays", 1.0f, {{on_time, 20}}, 1.0f},
      {"late for a second steps down once", 1.0f, {{late, 1.2}}, 0.9f},
      {"late for long goes down to the floor", 1.0f, {{late, 30}}, 0.5f},
      {"half a second late changes nothing", 1.0f, {{late, 0.5}, {on_time, 0.2}, {late, 0.5}}, 1.0f},
      {"between the bands nothing changes", 0.7f, {{between, 60}}, 0.7f},
      {"on time for three seconds steps up", 0.7f, {{on_time, 3.3}}, 0.8f},
      {"on time for long climbs back to full", 0.5f, {{on_time, 30}}, 1.0f},
      {"one hitch is ignored", 1.0f, {{on_time, 1}, {400, 0.4}, {on_time, 1}}, 1.0f},
  };
  for (const Case& c : cases) {
    AutoRenderScale a({}, c.start);
    EXPECT_FLOAT_EQ(play(a, c.runs), c.expected) << c.what;
  }
}

TEST(AutoRenderScale, AStepUpThatProvesTooSlowWaitsLongerNextTime) {
  AutoRenderScale a({}, 0.8f);
  // Fast enough at 0.8, too slow at 0.9: it tries, falls back and waits twice as long.
  auto frame_ms = [&] { return a.scale() > 0.85f ? 24.0 : 16.0; };
  std::vector<float> seen;
  for (double t = 0; t < 40; ) {
    const double ms = frame_ms();
    a.observe(ms);
    t += ms / 1000.0;
    if (seen.empty() || seen.back() != a.scale()) seen.push_back(a.scale());
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[0], 0.8f);
  EXPECT_FLOAT_EQ(seen[1], 0.9f);
  EXPECT_FLOAT_EQ(seen[2], 0.8f);
  EXPECT_GT(a.up_wait(), a.tuning().up_after * 3) << "several failed tries back off";
  // Within 40 s: tries at about 3, 10 and 23 s, not one every four seconds.
  EXPECT_LE(seen.size(), 9u);
}

TEST(AutoRenderScale, AimsAtTheTargetFrameRate) {
  AutoRenderScale a({}, 1.0f);
  a.set_target_fps(30);
  EXPECT_FLOAT_EQ(play(a, {{30, 10}}), 1.0f) << "30 ms frames are on time for 30 fps";
  a.set_target_fps(60);
  EXPECT_LT(play(a, {{30, 3}}), 1.0f);
  a.set_target_fps(0);  // ignored
  EXPECT_DOUBLE_EQ(a.tuning().target_fps, 60);
}

}  // namespace
}  // namespace zr::test

/*
 * Feeds a clock real frame times and checks how many fixed steps it hands out and how much scaled
 * time adds up. Time too short for a step is carried to the next frame. Separate tests cover a
 * change of scale while time is carried, and scales that are infinite, not a number or negative.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/clock.h"

namespace zr {
namespace {

struct ClockCase {
  const char* name;
  float scale;
  std::vector<double> frames;  // real seconds
  int expected_steps;
  double expected_scaled;  // seconds
};

class ClockTable : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTable, StepsAndScaledTime) {
  const ClockCase& c = GetParam();
  Clock clock;
  clock.set_time_scale(c.scale);
  int steps = 0;
  double real = 0;
  for (double f : c.frames) {
    const ClockTick t = clock.advance(seconds_to_nanos(f));
    steps += t.fixed_steps;
    // Sums what the clock reports, not the frame it was given, since a negative frame counts as
    // zero.
    real += nanos_to_seconds(t.real_dt);
    EXPECT_GE(t.interpolation, 0.0f);
    EXPECT_LT(t.interpolation, 1.0f);
  }
  EXPECT_EQ(steps, c.expected_steps);
  EXPECT_NEAR(nanos_to_seconds(clock.scaled_time()), c.expected_scaled, 1e-6);
  EXPECT_NEAR(nanos_to_seconds(clock.real_time()), real, 1e-9) << "real time keeps running at any scale";
}

std::vector<double> repeat(double dt, int n) { return std::vector<double>(n, dt); }

// A step is 0.02 scaled seconds: ten seconds at 0.15 make 1.5, so 75 steps. The five-second frame
// counts as a third of a second, which would hold 16 whole steps, yet 10 are expected, so steps
// have a bound of their own.
INSTANTIATE_TEST_SUITE_P(
    Frames, ClockTable,
    ::testing::Values(ClockCase{"one_second_at_60", 1, repeat(1.0 / 60, 60), 50, 1.0},
                      ClockCase{"frozen", 0, repeat(1.0 / 60, 600), 0, 0.0},
                      ClockCase{"slow_motion", 0.15f, repeat(1.0 / 60, 600), 75, 1.5},
                      ClockCase{"double_speed", 2, repeat(1.0 / 60, 60), 100, 2.0},
                      ClockCase{"uneven_frames", 1, {0.005, 0.031, 0.004, 0.02, 0.0}, 3, 0.06},
                      ClockCase{"long_frame_is_capped", 1, {5.0}, 10, 1.0 / 3},
                      ClockCase{"negative_frame_is_zero", 1, {-1.0, 0.02}, 1, 0.02}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, TimeScaleChangeKeepsAccumulatedScaledTime) {
  Clock clock;
  clock.advance(seconds_to_nanos(0.015));  // 0.015 carried
  clock.set_time_scale(0);
  EXPECT_EQ(clock.advance(seconds_to_nanos(0.5)).fixed_steps, 0);
  clock.set_time_scale(1);
  // The frozen half second neither adds to the carried 0.015 nor drops it, so 0.005 more completes
  // one step.
  EXPECT_EQ(clock.advance(seconds_to_nanos(0.005)).fixed_steps, 1);
}

TEST(Clock, ScalesOutsideTheRangeAreCappedAndFramesStayFinite) {
  const struct {
    float scale, kept;
  } rows[] = {{std::numeric_limits<float>::infinity(), kMaxTimeScale},
              {std::numeric_limits<float>::quiet_NaN(), 0},
              {1e30f, kMaxTimeScale},
              {-std::numeric_limits<float>::infinity(), 0}};
  for (const auto& row : rows) {
    Clock clock;
    clock.set_time_scale(row.scale);
    EXPECT_EQ(clock.time_scale(), row.kept) << row.scale;
    for (int i = 0; i < 111; ++i) clock.advance(seconds_to_nanos(1.0 / 60));
    // A nanosecond sum that overflowed could show up here as negative time.
    EXPECT_GE(clock.scaled_time(), 0) << row.scale;
    EXPECT_NEAR(nanos_to_seconds(clock.scaled_time()), 111.0 / 60 * row.kept, 1e-3) << row.scale;
  }
}

TEST(Clock, NegativeScaleClampsToZero) {
  Clock clock;
  clock.set_time_scale(-3);
  EXPECT_EQ(clock.time_scale(), 0.0f);
}

}  // namespace
}  // namespace zr

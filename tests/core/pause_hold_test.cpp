// The engine's pause hold: scaled time, physics steps, scaled waits and delayed calls stand
// still while any hold is on, real-time waits go on; the scale reads 0 meanwhile and the
// one set beneath comes back when the last hold goes.
#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace zr::test {
namespace {

class Waiter : public Component {
 public:
  ZR_COMPONENT(Waiter);
  int scaled_done = 0, real_done = 0, fixed_steps = 0;
  void start() override {
    start_routine(scaled());
    start_routine(real());
  }
  void fixed_update() override { ++fixed_steps; }

 private:
  Routine scaled() {
    co_await wait_seconds(1);
    ++scaled_done;
  }
  Routine real() {
    co_await wait_real(1);
    ++real_done;
  }
};

TEST(PauseHold, FreezesScaledTimeAndHandsBackTheScaleSetBeneath) {
  Engine engine;
  auto* w = engine.create_object("W")->add<Waiter>();
  engine.set_time_scale(0.5f);
  engine.frame_seconds(1.0 / 60);
  engine.hold_pause();
  engine.hold_pause();  // two holders
  const double t0 = engine.time().time;
  const int steps0 = w->fixed_steps;
  for (int i = 0; i < 180; ++i) engine.frame_seconds(1.0 / 60);
  EXPECT_DOUBLE_EQ(engine.time().time, t0);
  EXPECT_EQ(w->fixed_steps, steps0);
  EXPECT_EQ(w->scaled_done, 0);
  EXPECT_EQ(w->real_done, 1) << "real-time waits go on";
  EXPECT_FLOAT_EQ(engine.time_scale(), 0.0f) << "reads 0 while held";
  EXPECT_FLOAT_EQ(engine.underlying_time_scale(), 0.5f);
  engine.set_time_scale(2.0f);  // set beneath the hold
  EXPECT_FLOAT_EQ(engine.time_scale(), 0.0f);
  engine.set_time_scale(0.5f);
  engine.release_pause();
  engine.frame_seconds(1.0 / 60);
  EXPECT_TRUE(engine.pause_held()) << "one holder is left";
  EXPECT_DOUBLE_EQ(engine.time().time, t0);
  engine.release_pause();
  engine.release_pause();  // an extra release is harmless
  EXPECT_FALSE(engine.pause_held());
  for (int i = 0; i < 130; ++i) engine.frame_seconds(1.0 / 60);
  EXPECT_EQ(w->scaled_done, 1);
  EXPECT_FLOAT_EQ(engine.time_scale(), 0.5f);
}

}  // namespace
}  // namespace zr::test

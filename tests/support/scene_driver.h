#pragma once
// What the scene fixtures share: the process-wide state made fresh, an engine stepped one
// fixed frame at a time (1/60 s unless the fixture picks another), and lookups by path
// that fail the test when the object is missing.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "tests/support/fresh_state.h"

namespace zr::test {

class SceneDriver : public ::testing::Test {
 protected:
  explicit SceneDriver(double frame = 1.0 / 60) : kFrame(frame) { fresh_state(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame_seconds(kFrame);
  }
  // Frames of real time; scaled time follows the time scale.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Scaled seconds since the engine started.
  double now() const { return engine.time().time; }
  // Frames until the scaled clock reaches time.
  void run_to(double time) {
    while (now() + kFrame / 2 < time) engine.frame_seconds(kFrame);
  }
  // Frames until done() holds; false when it never did within max_seconds of real time
  // (counted in frames, so a frozen clock cannot hang the test).
  template <class F>
  bool run_until(F&& done, double max_seconds) {
    for (int i = 0, n = static_cast<int>(max_seconds / kFrame + 0.5); i < n; ++i) {
      if (done()) return true;
      engine.frame_seconds(kFrame);
    }
    return done();
  }
  // Frames until cond holds or limit scaled seconds pass: the scaled seconds it took, or
  // -1 when it never held.
  template <class F>
  double seconds_until(F&& cond, double limit) {
    const double t0 = now();
    while (now() - t0 <= limit) {
      if (cond()) return now() - t0;
      engine.frame_seconds(kFrame);
    }
    return cond() ? now() - t0 : -1;
  }

  zr::Object* at(const std::string& path) {
    zr::Object* o = engine.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool shown(const std::string& path) {
    zr::Object* o = engine.find_path(path);
    return o && o->active();
  }

  const double kFrame;  // seconds per frame
  zr::Engine engine;
};

}  // namespace zr::test

#pragma once
// What the scene fixtures share: an engine stepped one fixed 1/60 s frame at a time, and
// lookups by path that fail the test when the object is missing.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"

namespace zr::test {

class SceneDriver : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame_seconds(kFrame);
  }
  // Frames of real time; scaled time follows the time scale.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  zr::Object* at(const std::string& path) {
    zr::Object* o = engine.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }

  zr::Engine engine;
};

}  // namespace zr::test

#pragma once
// A bare engine for the camera and arrow components: objects made in code, 50 frames a
// second.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "game/register.h"

namespace zorvo::test {

class PresentationTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 50;
  void SetUp() override { register_game_components(); }
  zr::Object* make(const char* name, zr::Vec3 at = zr::Vec3(0)) {
    zr::Object* o = engine.create_object(name);
    o->set_position(at);
    return o;
  }
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) engine.frame_seconds(kFrame);
  }
  zr::Engine engine;
};

// Angle in degrees between where the object faces and the direction to a point.
inline float facing_error(const zr::Object& o, zr::Vec3 point) {
  return zr::angle_degrees(o.forward(), point - o.position());
}

}  // namespace zorvo::test

#pragma once
// Engine set-up shared by the passenger tests: every component module registered, the
// physics world and the navigation system installed, a fresh settings store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/register.h"
#include "passengers/startrun.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_file.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"

namespace zorvo::test {

class GameTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 50;  // one physics step per frame

  void SetUp() override {
    zr::route_engine_log();
    zr::log().clear();
    register_game_components();
    zr::settings().open_in_memory();
    startrun::walking = false;  // shared by every walker, as at program start
    zr::PhysicsWorld::of(engine);
    nav = engine.add_system(std::make_unique<zr::Navigation>(engine));
  }

  void load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(zr::load_scene_text(engine, "scenes/fixture.json", text, &error)) << error;
  }
  zr::Object* obj(const std::string& path) const {
    zr::Object* o = engine.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Scaled seconds since the engine started.
  double now() const { return engine.time().time; }
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) engine.frame_seconds(kFrame);
  }
  // Frames until done() holds; false when it never did within max_seconds.
  template <class F>
  bool run_until(F done, double max_seconds) {
    for (double t = 0; t < max_seconds; t += kFrame) {
      if (done()) return true;
      engine.frame_seconds(kFrame);
    }
    return done();
  }
  void run_to(double time) {
    while (now() + kFrame / 2 < time) engine.frame_seconds(kFrame);
  }

  zr::Engine engine;
  zr::Navigation* nav = nullptr;
};

inline zr::Animator* animator_of(zr::Object* o) { return o ? o->get<zr::Animator>() : nullptr; }

}  // namespace zorvo::test

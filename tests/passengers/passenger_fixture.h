#pragma once
// Engine set-up shared by the passenger tests: every component module registered, the
// physics world and the navigation system installed, frames of one physics step.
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
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"
#include "tests/support/scene_driver.h"

namespace zorvo::test {

class GameTest : public zr::test::SceneDriver {
 protected:
  GameTest() : SceneDriver(1.0 / 50) {}  // one physics step per frame

  void SetUp() override {
    register_game_components();
    startrun::walking = false;  // shared by every walker, as at program start
    zr::PhysicsWorld::of(engine);
    nav = engine.add_system(std::make_unique<zr::Navigation>(engine));
  }

  void load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(zr::load_scene_text(engine, "scenes/fixture.json", text, &error)) << error;
  }
  // The game's own gameplay scene for a mode and a level, one frame in.
  void load_game(int mode, int level) {
    zr::settings().write_int("Mode", mode);
    zr::settings().write_int("CurrentLevel", level);
    zr::use_scene_files(engine);
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
    engine.frame_seconds(kFrame);
  }

  zr::Navigation* nav = nullptr;
};

inline zr::Animator* animator_of(zr::Object* o) { return o ? o->get<zr::Animator>() : nullptr; }

}  // namespace zorvo::test

#pragma once
// The gameplay scene with an input system, as a player at the keyboard has it: the opening
// phone call skipped, then START pressed and the level's call answered.
#include "app/setup.h"
#include "game/register.h"
#include "platform/input/input_system.h"
#include "platform/store/settings.h"
#include "tests/support/scene_driver.h"

namespace zr::test {

class GameScene : public SceneDriver {
 protected:
  void load_game() {
    zorvo::register_game_components();
    install_systems(engine, false);
    input = engine.add_system(std::make_unique<InputSystem>(engine));
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
    frames(2);
  }
  void skip_opening_call() {
    seconds(3.6);  // it rings 7 s in, at double speed
    ASSERT_TRUE(shown("Canvas/CallHUD1/CallButton"));
    tap("Return");
    tap("Escape");
    seconds(1);
    ASSERT_TRUE(shown("Canvas/StartButton/StartButton1"));
  }
  void start_and_answer() {
    tap("Return");
    seconds(5.2);
    ASSERT_TRUE(shown("Canvas/Phonebtn"));
    tap("Return");
    seconds(3.5);
    ASSERT_EQ(engine.time_scale(), 1.0f);
    ASSERT_TRUE(shown("Canvas/VehicleControls"));
  }
  void tap(const char* key) {
    input->key_down(key);
    frames(1);
    input->key_up(key);
    frames(1);
  }
  Object* player() { return engine.find_with_tag("Player"); }

  InputSystem* input = nullptr;
};

}  // namespace zr::test

// One key map, one control per key: on every screen of the game each key of the map acts on
// the control this table names, or on none.
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "gameplay/SettingsPanel.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "platform/input/key_bindings.h"
#include "tests/handling/game_scene.h"

namespace zr::test {
namespace {

// This walks one session through the game's screens and checks, on each, which control every key
// of an action would press. The input system is asked for a key's target without pressing it, and
// real taps then move the game to the next screen. The screens build on one another, so the order
// of the steps matters: each table holds only for the state the taps before it have left.
class KeyMapTest : public GameScene {
 protected:
  void SetUp() override {
    // Must come before the load: with nothing stored the game opens on the first career call,
    // which the test expects.
    settings().open_in_memory();
    load_game();
  }
  // No target becomes "", the same value the tables use for a key that must do nothing.
  std::string target(const std::string& key) {
    Object* t = input->target_of_key(key);
    return t ? t->path() : std::string();
  }
  // Every key of the listed actions acts on `path` ("" for none).
  void expect(const char* screen, std::initializer_list<std::pair<const char*, const char*>> wanted) {
    for (const auto& [action, path] : wanted) {
      const KeyAction* a = find_key_action(action);
      // An unknown action name ends this helper at once, so the rest of that screen's list goes
      // unchecked.
      ASSERT_NE(a, nullptr) << action;
      for (const std::string& key : a->keys) EXPECT_EQ(target(key), path) << screen << ": " << key << " (" << action << ")";
    }
  }
};

TEST_F(KeyMapTest, EachScreenGivesEveryKeyOneControl) {
  seconds(3.6);
  ASSERT_TRUE(shown("Canvas/CallHUD1/CallButton"));
  expect("opening call", {{"confirm", "Canvas/CallHUD1/CallButton"},
                          {"back", "Canvas/CallHUD1/Skip"},
                          {"gas", ""},
                          {"rescue", ""}});
  tap("Return");
  tap("Escape");
  seconds(1);
  ASSERT_TRUE(shown("Canvas/StartButton/StartButton1"));
  expect("start screen", {{"confirm", "Canvas/StartButton/StartButton1"}, {"gas", ""}, {"rescue", ""}});

  tap("Return");
  seconds(5.2);
  ASSERT_TRUE(shown("Canvas/Phonebtn"));
  expect("phone ringing", {{"confirm", "Canvas/Phonebtn"}, {"rescue", ""}});
  tap("Return");
  seconds(3.5);

  expect("driving", {{"gas", "Canvas/VehicleControls/Gas"},
                     {"brake", "Canvas/VehicleControls/Brake"},
                     {"left", "Canvas/VehicleControls/Left"},
                     {"right", "Canvas/VehicleControls/Right"},
                     {"handbrake", "Canvas/VehicleControls/Handbrake"},
                     {"back", "Canvas/PauseButton"},
                     {"pause", "Canvas/PauseButton"},
                     {"rescue", "Canvas/RescueButton"},
                     {"confirm", ""},
                     {"overlay", ""},
                     {"screenshot", ""},
                     {"next", ""}});

  tap("Escape");
  ASSERT_TRUE(shown("Canvas/Pause_Pannel"));
  expect("paused", {{"back", "Canvas/Pause_Pannel/Box/Resume"}, {"pause", "Canvas/Pause_Pannel/Box/Resume"}, {"confirm", "Canvas/Pause_Pannel/Box/Resume"}, {"rescue", ""}});

  engine.find<zorvo::SettingsPanel>()->Open();
  frames(1);
  ASSERT_TRUE(shown("Canvas/SettingsPanel"));
  expect("settings", {{"back", "Canvas/SettingsPanel/Box/Back"}, {"confirm", ""}, {"rescue", ""}});
  tap("Escape");
  EXPECT_FALSE(shown("Canvas/SettingsPanel")) << "back closes the settings";
  EXPECT_TRUE(shown("Canvas/Pause_Pannel/Box")) << "onto the pause panel it came from";
  expect("paused again", {{"back", "Canvas/Pause_Pannel/Box/Resume"}});
  tap("Escape");
  EXPECT_FALSE(shown("Canvas/Pause_Pannel"));

  zorvo::Zorvo_GamePannels::instance()->GameFail();
  frames(2);
  ASSERT_TRUE(shown("Canvas/Fail_Pannel"));
  expect("level failed", {{"confirm", "Canvas/Fail_Pannel/Box/Restart"}, {"rescue", ""}});
}

}  // namespace
}  // namespace zr::test

namespace zr::test {
namespace {

// START, then the gas and a steering key at once: the driving controls come on a second
// later and the keys, still down, drive and steer from then on without a new press.
TEST_F(KeyMapTest, KeysHeldBeforeTheDrivingControlsAppearActWhenTheyDo) {
  skip_opening_call();
  Object* car = player();
  ASSERT_NE(car, nullptr);
  const Vec3 start = car->position();
  const float heading = std::atan2(car->forward().x, car->forward().z);
  tap("Return");  // START
  input->key_down("Up");
  input->key_down("Left");
  ASSERT_FALSE(shown("Canvas/VehicleControls")) << "the keys go down before the controls are there";
  seconds(3);  // the controls appear after a second; the phone rings after five
  ASSERT_TRUE(shown("Canvas/VehicleControls"));
  EXPECT_GT(glm::length(car->position() - start), 5.0f) << "the held gas drove";
  EXPECT_GT(std::abs(std::atan2(car->forward().x, car->forward().z) - heading), 0.3f) << "the held key steered";
  input->key_up("Left");
  input->key_up("Up");
}

}  // namespace
}  // namespace zr::test

// The gameplay scene played from the keyboard alone, through the input system a window
// feeds: Enter starts, answers and confirms panels, the arrows drive, Space holds the
// handbrake, Escape pauses and resumes; at the opening phone call Enter answers and Escape
// skips.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "game/register.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "platform/input/input_system.h"
#include "platform/store/settings.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/scene_driver.h"

namespace zr::test {
namespace {

class KeyboardPlay : public SceneDriver {
 protected:
  void SetUp() override {
    settings().open_in_memory();
    zorvo::register_game_components();
    install_systems(engine, false);
    input = engine.add_system(std::make_unique<InputSystem>(engine));
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
    frames(2);
    answer_and_skip_opening_call();
  }
  // The level opens with a phone call: Enter answers it, Escape skips to the level start.
  void answer_and_skip_opening_call() {
    seconds(3.6);  // it rings 7 s in, at double speed
    ASSERT_TRUE(shown("Canvas/CallHUD1/CallButton"));
    tap("Return");
    EXPECT_FALSE(shown("Canvas/CallHUD1/CallButton"));
    EXPECT_TRUE(shown("Canvas/CallHUD1"));
    tap("Escape");
    EXPECT_FALSE(shown("Canvas/Pause_Pannel")) << "Escape skips the scene; the game is not paused";
    seconds(1);
    ASSERT_TRUE(shown("Canvas/StartButton/StartButton1"));
    ASSERT_FALSE(shown("Canvas/CallHUD1"));
  }
  void tap(const char* key) {
    input->key_down(key);
    frames(1);
    input->key_up(key);
    frames(1);
  }
  bool shown(const std::string& path) {
    Object* o = engine.find_path(path);
    return o && o->active();
  }
  // Start and answer the call, as a player at the keyboard does.
  void start_and_answer() {
    tap("Return");
    seconds(5.2);
    ASSERT_TRUE(shown("Canvas/Phonebtn"));
    ASSERT_EQ(engine.time_scale(), 0.0f) << "the ringing phone freezes the game";
    tap("Return");
    EXPECT_TRUE(shown("Canvas/clientcall"));
    EXPECT_FALSE(shown("Canvas/Phonebtn")) << "an answered phone stops offering the call";
    seconds(3.5);
    ASSERT_EQ(engine.time_scale(), 1.0f);
  }
  Object* player() { return engine.find_with_tag("Player"); }

  InputSystem* input = nullptr;
};

TEST_F(KeyboardPlay, EnterStartsAndAnswersTheArrowsDriveSpaceHoldsTheHandbrake) {
  ASSERT_TRUE(shown("Canvas/StartButton/StartButton1"));
  start_and_answer();
  EXPECT_TRUE(zorvo::Zorvo_GameManager::Instance()->TimeCount) << "the level timer runs";
  Object* car = player();
  ASSERT_NE(car, nullptr);
  auto* controller = car->get<VehicleController>();
  ASSERT_NE(controller, nullptr);

  const Vec3 start = car->position();
  input->key_down("Up");
  seconds(2);
  EXPECT_GT(controller->throttle_input, 0.9f);
  input->key_down("Right");
  seconds(0.5);
  EXPECT_GT(controller->steer_input, 0.0f) << "right steers right";
  input->key_up("Right");
  input->key_up("Up");
  EXPECT_GT(glm::dot(car->position() - start, car->forward()), 3.0f) << "the rickshaw drove forward";

  input->key_down("Space");
  seconds(0.5);
  EXPECT_GT(controller->handbrake_input, 0.9f);
  input->key_up("Space");
  seconds(0.5);
  EXPECT_LT(controller->handbrake_input, 0.5f) << "letting go of Space lets go of the handbrake";

  input->key_down("A");
  seconds(0.5);
  EXPECT_LT(controller->steer_input, 0.0f) << "A steers left";
  input->key_up("A");
}

TEST_F(KeyboardPlay, EscapePausesAndResumesEnterConfirmsTheEndPanels) {
  start_and_answer();
  tap("Escape");
  EXPECT_TRUE(shown("Canvas/Pause_Pannel"));
  EXPECT_EQ(engine.time_scale(), 0.0f);
  tap("Escape");
  EXPECT_FALSE(shown("Canvas/Pause_Pannel")) << "Escape on the pause panel resumes";
  EXPECT_EQ(engine.time_scale(), 1.0f);

  // Pausing and resuming with Enter: the pause panel's default button is resume.
  tap("Escape");
  tap("Return");
  EXPECT_FALSE(shown("Canvas/Pause_Pannel"));

  // Let the level timer run out: Enter on the fail panel restarts the level.
  seconds(60);
  ASSERT_TRUE(shown("Canvas/Fail_Pannel"));
  tap("Return");
  frames(2);
  EXPECT_FALSE(shown("Canvas/Fail_Pannel"));
  EXPECT_TRUE(shown("Canvas/CallHUD1")) << "a fresh level opens with its phone call again";

  // A completed level: Enter goes on to the next one.
  answer_and_skip_opening_call();
  start_and_answer();
  zorvo::Zorvo_GamePannels::instance()->Completed();
  ASSERT_TRUE(shown("Canvas/Complete_Pannel"));
  tap("Return");
  frames(2);
  EXPECT_EQ(settings().read_int("CurrentLevel"), 1);
  EXPECT_FALSE(shown("Canvas/Complete_Pannel"));
  EXPECT_EQ(zorvo::Zorvo_GameManager::Instance()->LevelCount, 1);
}

}  // namespace
}  // namespace zr::test

// The console's drive readout, what a person playing in a window writes down after each
// stretch: speed, where the arrow points (how far, which side), the timer, the fare's phase.
#include <nlohmann/json.hpp>

#include "app/console.h"
#include "tests/handling/game_scene.h"

namespace zr::test {
namespace {

class DriveReadout : public GameScene {
 protected:
  void SetUp() override {
    settings().open_in_memory();
    load_game();
    console = std::make_unique<Console>(engine);
  }
  nlohmann::json drive() {
    const ConsoleResult r = console->run("drive");
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok ? nlohmann::json::parse(r.output) : nlohmann::json();
  }
  std::unique_ptr<Console> console;
};

TEST_F(DriveReadout, FollowsTheLevelFromTheStartToThePickUp) {
  skip_opening_call();
  // Level 1: the rickshaw stands 70 m short of the market pick-up, a little to its right.
  nlohmann::json d = drive();
  EXPECT_EQ(d["phase"], "not started");
  EXPECT_EQ(d["target"], "Pick0");
  EXPECT_NEAR(d["distance_m"].get<double>(), 70.0, 0.5);
  EXPECT_GT(d["bearing_deg"].get<double>(), 0) << "the pick-up lies right of the nose";
  EXPECT_LT(d["bearing_deg"].get<double>(), 5);
  EXPECT_EQ(d["timer_s"], 60.0);
  EXPECT_EQ(d["fare"], 0);

  start_and_answer();
  input->key_down("Up");
  seconds(1.5);
  d = drive();
  input->key_up("Up");
  EXPECT_EQ(d["phase"], "to pick-up");
  EXPECT_GT(d["speed_kmh"].get<double>(), 20);
  EXPECT_LT(d["distance_m"].get<double>(), 65);
  EXPECT_LT(d["timer_s"].get<double>(), 60);
  EXPECT_EQ(d["paused"], false);

  // Turned a quarter to the left, the pick-up is a quarter to the right of the nose.
  Object* car = player();
  car->set_rotation(car->rotation() * glm::angleAxis(glm::radians(-90.0f), Vec3(0, 1, 0)));
  const double side = drive()["bearing_deg"].get<double>();
  car->set_rotation(car->rotation() * glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
  EXPECT_NEAR(side, -drive()["bearing_deg"].get<double>(), 10) << "the two sides mirror each other";
  EXPECT_GT(std::abs(side), 75);

  // Paused, the readout still says what the fare was doing.
  tap("Escape");
  ASSERT_TRUE(shown("Canvas/Pause_Pannel"));
  d = drive();
  EXPECT_EQ(d["paused"], true);
  EXPECT_EQ(d["phase"], "to pick-up");
}

TEST_F(DriveReadout, OutsideALevelItSaysSo) {
  std::string error;
  ASSERT_TRUE(engine.load_scene_now("Zorvo_Splash", &error)) << error;
  frames(2);
  const ConsoleResult r = console->run("drive");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("no level"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace zr::test

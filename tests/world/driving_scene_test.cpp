// The gameplay scene's driving world: traffic on the streets that stops for the rickshaw,
// coins that fill the coin box, and the stunt course from the start to the finish.
#include <sstream>

#include "autopilot/demo.h"
#include "gameplay/SaveKeys.h"
#include "platform/anim/animator.h"
#include "tests/world/world_fixture.h"
#include "traffic/TrafficHandler.h"

namespace zorvo::test {
namespace {

// Drives the full gameplay scene frame by frame, and checks traffic, coins, the stunt course, the
// service station and a demo run by object positions, shown objects and saved totals. The helpers
// write the mode and level to the save before loading the scene, then career tests press their way
// through the opening screens until time runs at scale 1. From there a test places the player
// directly where it needs it instead of driving there. The destructor puts the time scale back to
// 1, because panels and slow motion change it.
class DrivingScene : public WorldFixture {
 protected:
  void start(int mode) {
    save::write(keys::Mode, mode);
    save::write(keys::CurrentLevel, 0);
    save::write(keys::CurrentLevel2, 0);
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
    frames(2);
  }
  // start() resets both level keys to 0, so a later level has to be written after it and the scene
  // loaded a second time.
  void start_career(int level = 0) {
    start(0);
    if (level != 0) {
      save::write(keys::CurrentLevel, level);
      std::string error;
      ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
      frames(2);
    }
    // A level that opens with a phone call: skip it, as a player may, to the start button.
    for (int call = 1; call <= 8; ++call)
      if (zr::Object* skip = engine.find_path("Canvas/CallHUD" + std::to_string(call) + "/Skip"); skip && skip->active()) {
        zr::ui::press(*skip);
        seconds(1);
      }
    ASSERT_TRUE(shown("Canvas/StartButton/StartButton1"));
    zr::ui::press(*at("Canvas/StartButton/StartButton1"));
    seconds(5.2);
    ASSERT_TRUE(shown("Canvas/Phonebtn"));
    zr::ui::press(*at("Canvas/Phonebtn"));  // answer the call, as a player does
    seconds(3.5);
    ASSERT_EQ(engine.time_scale(), 1.0f);
  }
  zr::Object* player() { return engine.find_with_tag("Player"); }
  ~DrivingScene() override { engine.set_time_scale(1); }
};

// Only the first vehicle found is followed. The player is put 30 units off, then 5.5 units ahead
// along the vehicle's own forward direction, then 25 units from where it stopped, so the distance
// alone switches the stop flag.
TEST_F(DrivingScene, EightTrafficVehiclesStopForTheRickshawAndDriveOn) {
  start_career();
  const auto vehicles = engine.find_all<TrafficHandler>();
  ASSERT_GE(vehicles.size(), 8u);
  zr::Object* car = &vehicles[0]->object();
  // The rickshaw comes near; the vehicle is driving.
  player()->set_position(car->position() + zr::Vec3(0, 0.6f, 30));
  seconds(2);
  const zr::Vec3 a = car->position();
  seconds(1);
  EXPECT_GT(glm::distance(car->position(), a), 2.0f) << "drives its loop";
  // In front of it: it stops and shows it.
  player()->set_position(car->position() + car->forward() * 5.5f + zr::Vec3(0, 0.3f, 0));
  frames(3);
  EXPECT_TRUE(car->get<zr::Animator>()->get_bool("stop"));
  const zr::Vec3 held = car->position();
  seconds(1);
  // A small drift is allowed for, well under the 2 units that count as driving.
  EXPECT_LT(glm::distance(car->position(), held), 0.3f);
  // Gone again: it drives on.
  player()->set_position(held + zr::Vec3(0, 0.6f, 25));
  frames(3);
  EXPECT_FALSE(car->get<zr::Animator>()->get_bool("stop"));
  seconds(1.5);
  EXPECT_GT(glm::distance(car->position(), held), 2.0f);
}

// One coin is worth 20, and it must reach the box text, the level's count and the overall total
// alike.
TEST_F(DrivingScene, ACoinOnTheWayToTheMarketFillsTheCoinBox) {
  start_career();
  EXPECT_EQ(at("Canvas/Coins/CoinsText")->get<zr::Text>()->text, "0");
  player()->set_position(at("CoinMarket0")->position() - zr::Vec3(0, 1.5f, 0));
  frames(3);
  EXPECT_FALSE(shown("CoinMarket0"));
  EXPECT_EQ(at("Canvas/Coins/CoinsText")->get<zr::Text>()->text, "20");
  EXPECT_EQ(save::read(keys::L_Coins), 20);
  EXPECT_EQ(save::read(keys::Total_Currency), 20);
}

TEST_F(DrivingScene, TheStuntCourseRunsFromTheStartToTheFinish) {
  start(2);
  double waited = 0;
  // Polls in half-second steps for at most 30 seconds, so a start button that never appears fails
  // the assertion below instead of hanging the test.
  while (!shown("Canvas/start_btn") && waited < 30) {
    seconds(0.5);
    waited += 0.5;
  }
  ASSERT_TRUE(shown("Canvas/start_btn"));
  zr::ui::press(*at("Canvas/start_btn"));
  seconds(1.5);
  hold("Canvas/VehicleControls/Gas");
  bool slow = false, ramp = false, lifted = false;
  // Runs at most 2400 frames and ends early at the finish panel. Slow motion, the ramp and the
  // lift are passing states, so each is sampled every frame and latched once seen.
  for (int f = 0; f < 60 * 40 && !shown("Canvas/Complete_Pannel"); ++f) {
    frames(1);
    slow = slow || engine.time_scale() == 0.3f;
    lifted = lifted || player()->position().y > 15;
    ramp = ramp || at("StuntCourses/StuntCourse0/RampGate")->get<zr::Animator>()->enabled();
  }
  EXPECT_TRUE(slow) << "slow motion over the jump";
  EXPECT_TRUE(ramp) << "the rising ramp was set off";
  EXPECT_TRUE(lifted) << "the lift pad threw it up";
  EXPECT_TRUE(shown("Canvas/Complete_Pannel")) << "reached the finish";
  EXPECT_EQ(engine.time_scale(), 1.0f) << "the end zone restored normal speed";
}

TEST_F(DrivingScene, TheServiceStationServesAndTheLevelGoesOnWithOnePickUpZone) {
  start_career(3);
  ASSERT_EQ(engine.find_all_with_tag("PickPoint").size(), 1u);
  zr::Object* car = player();
  car->set_position(at("ServiceStation/Entry")->position() + zr::Vec3(0, -0.4f, 0));
  frames(3);
  EXPECT_FALSE(shown("Canvas/VehicleControls"));
  EXPECT_TRUE(shown("ServiceStation/ServiceScene"));
  EXPECT_EQ(at("ServiceStation/Mechanic")->get<zr::Animator>()->current_state(), "WaveIn");
  // Adds up to 15.3 seconds, the last 0.3 being margin before the controls are expected back. The
  // entry must still be hidden then, and is back after 12.2 more.
  seconds(5 + 10 + 0.3);
  EXPECT_TRUE(shown("Canvas/VehicleControls")) << "served and given back";
  EXPECT_FALSE(shown("ServiceStation/ServiceScene"));
  EXPECT_EQ(engine.find_all_with_tag("PickPoint").size(), 1u) << "the fare set up afresh, not twice";
  EXPECT_FALSE(shown("ServiceStation/Entry")) << "closed for a while";
  seconds(12.2);
  EXPECT_TRUE(shown("ServiceStation/Entry"));
  EXPECT_TRUE(manager()->TimeCount) << "the level goes on";
}

TEST_F(DrivingScene, TheAutopilotCompletesTheLevelsWithTrafficAndTheServiceStation) {
  // Career levels 3 and 4 (the second calls at the service station before its second fare).
  zorvo::DemoOptions options;
  options.level = 2;
  // Two levels are played from the starting one, and the four fares expected below are the total
  // over both. The demo's log is printed only when a check fails.
  options.levels = 2;
  std::ostringstream out;
  const zorvo::DemoResult r = zorvo::run_demo(engine, options, &out);
  EXPECT_EQ(r.exit_code, 0) << out.str();
  EXPECT_EQ(r.levels_completed, 2) << out.str();
  EXPECT_EQ(r.fares_dropped, 4) << out.str();
}

}  // namespace
}  // namespace zorvo::test

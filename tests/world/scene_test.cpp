// The gameplay scene's driving world: the on-screen gas really drives the rickshaw, and the
// street's petrol pump and fuel pickup work on the real vehicle.
#include "platform/ads/recording_ads.h"
#include "platform/physics/rigidbody.h"
#include "tests/world/world_fixture.h"

namespace zorvo::test {
namespace {

// Each test body starts with the career call skipped, the start button pressed and the driving
// controls on screen. A fatal failure in SetUp keeps the test body from running, so a test never
// works on a half-started scene.
class StreetScene : public WorldFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
    frames(2);
    // Career level 1 opens with a phone call; skip it, as a player may, to the start button.
    zr::ui::press(*at("Canvas/CallHUD1/Skip"));
    seconds(1);
    ASSERT_TRUE(shown("Canvas/StartButton/StartButton1"));
    zr::ui::press(*at("Canvas/StartButton/StartButton1"));
    seconds(1.1);
    ASSERT_TRUE(shown("Canvas/VehicleControls"));
  }
  zr::Object* player() { return engine.find_with_tag("Player"); }
  float tank() { return at("Canvas/Fuel/FuelGauge")->get<zr::Image>()->fill_amount(); }
  // Lets the call ring, answers it and waits it out. The time scale must be back at 1 on return,
  // or the waits that follow in seconds would not match game time.
  void answer_the_call() {
    seconds(4);
    ASSERT_TRUE(shown("Canvas/Phonebtn"));
    zr::ui::press(*at("Canvas/Phonebtn"));
    seconds(3.5);
    ASSERT_EQ(engine.time_scale(), 1.0f);
  }
  // Teleports the player instead of driving there, then runs three frames so that the triggers at
  // the new place can act.
  void put_player_at(zr::Vec3 where) {
    player()->set_position(where);
    frames(3);
  }
};

TEST_F(StreetScene, HoldingGasOnScreenDrivesTheRickshawAndBurnsFuel) {
  zr::Object* car = player();
  ASSERT_NE(car, nullptr);
  const zr::Vec3 start = car->position();
  hold("Canvas/VehicleControls/Gas");
  seconds(3);
  EXPECT_EQ(pedal("Canvas/VehicleControls/Gas")->input, 1.0f);
  // The dot product takes only the part of the move along the vehicle's own forward axis, so
  // sliding sideways or rolling back does not count.
  EXPECT_GT(glm::dot(car->position() - start, car->forward()), 2.0f) << "the rickshaw moved forward";
  // Three seconds of gas at 0.009 of a tank a second burn 0.027, so a full gauge should read
  // 0.973.
  EXPECT_NEAR(tank(), 1.0f - 3 * 0.009f, 1e-3);
  release("Canvas/VehicleControls/Gas");
}

TEST_F(StreetScene, PausingFromTheDrivingScreenFreezesAndResumes) {
  // The recording ads go in before the pause button is pressed, so that the one interstitial asked
  // for on pausing is counted.
  zr::RecordingAds& ads = zr::use_recording_ads();
  zr::ui::press(*at("Canvas/PauseButton"));
  EXPECT_TRUE(shown("Canvas/Pause_Pannel"));
  EXPECT_EQ(engine.time_scale(), 0.0f);
  EXPECT_EQ(ads.count(zr::AdRequestKind::Interstitial), 1u);
  zr::ui::press(*at("Canvas/Pause_Pannel/Box/Resume"));
  EXPECT_FALSE(shown("Canvas/Pause_Pannel"));
  EXPECT_TRUE(manager()->TimeCount);
}

TEST_F(StreetScene, ThePetrolPumpStopsRefuelsAndHandsBackAndThePickupComesBack) {
  answer_the_call();
  // Half a tank, so that a refill to exactly 1 can be told from a gauge nobody touched.
  at("Canvas/Fuel/FuelGauge")->get<zr::Image>()->set_fill_amount(0.5f);
  put_player_at({83, 0.6f, -17.5f});  // on the forecourt, short of the pump
  EXPECT_EQ(tank(), 1.0f) << "the forecourt fills the tank";
  EXPECT_TRUE(shown("Canvas/VehicleControls"));
  // Only 3.5 further on, the pump itself takes over: the first place fills the tank and leaves the
  // controls up, this one starts the stop.
  put_player_at({83, 0.6f, -14});
  EXPECT_FALSE(shown("Canvas/VehicleControls"));
  EXPECT_FALSE(shown("VehicleCamera"));
  EXPECT_TRUE(shown("FuelStops/PetrolPump/RefuelScene"));
  EXPECT_TRUE(player()->get<zr::Rigidbody>()->is_kinematic);
  seconds(4.2);
  EXPECT_TRUE(shown("Canvas/VehicleControls"));
  EXPECT_TRUE(shown("VehicleCamera"));
  EXPECT_FALSE(player()->get<zr::Rigidbody>()->is_kinematic);
  EXPECT_FALSE(shown("FuelStops/PetrolPump/Cube")) << "a pump serves once";

  at("Canvas/Fuel/FuelGauge")->get<zr::Image>()->set_fill_amount(0.5f);
  put_player_at({-76.5f, 0.6f, -4});  // next to the can
  EXPECT_EQ(tank(), 1.0f);
  put_player_at({-80, 0.6f, -4});
  EXPECT_FALSE(shown("FuelStops/FuelPickup"));
  EXPECT_TRUE(shown("FuelStops/PickupSound"));
  EXPECT_NE(engine.find_path("FuelSparkle"), nullptr);
  // Off the can's spot before it returns, or it could be picked up again at once.
  put_player_at({-40, 0.6f, -4});
  // Long enough for both timers: the sparkle is gone after 3 s and the can is back within 5.
  seconds(5);
  EXPECT_TRUE(shown("FuelStops/FuelPickup"));
  EXPECT_EQ(engine.find_path("FuelSparkle"), nullptr) << "the sparkle removes itself after 3 s";
}

}  // namespace
}  // namespace zorvo::test

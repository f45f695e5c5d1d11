// Petrol pumps and fuel pickups: the player's vehicle drives into their triggers.
#include <nlohmann/json.hpp>

#include "platform/physics/rigidbody.h"
#include "tests/world/world_fixture.h"
#include "world/petrol_pump.h"
#include "world/refill_fuel.h"

namespace zorvo::test {
namespace {

// The driving screen plus a pump, a pickup, a player's vehicle and a stray box.
std::string street() {
  // The pump's trigger is at the origin and the pickup's at x 30, while the car and the crate wait
  // at z -20, outside both. Nothing happens until a test moves one of them.
  nlohmann::json scene = nlohmann::json::parse(kDrivingScreen);
  for (const char* o : {
           // Templates sit under an inactive root, as in the gameplay scene.
           R"({"name": "Templates", "active": false, "children": [{"name": "Sparkle"}]})",
           R"({"name": "PumpCut", "active": false, "components": [{"type": "PumpCutscene", "fields": {"pump": "Pump", "duration": 3}}]})",
           R"({"name": "Pump", "position": [0, 0, 0], "components": [
                {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 3, 4]}},
                {"type": "petrol_pump", "fields": {"cutscene": "PumpCut", "particles": "Pump/Glow", "cube": "Pump/Cube", "pos": "Pump/StopAt"}}],
              "children": [{"name": "Glow"}, {"name": "Cube"}, {"name": "StopAt", "position": [0.5, 0.2, 1], "rotation": [0, 90, 0]}]})",
           R"({"name": "PickupSound", "active": false})",
           R"({"name": "Pickup", "tag": "Fuel", "position": [30, 0, 0], "rotation": [0, 45, 0], "components": [
                {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [2, 2, 2]}},
                {"type": "refill_fuel", "fields": {"sound": "PickupSound", "coins": "Templates/Sparkle"}}]})",
           R"({"name": "Car", "tag": "Player", "position": [0, 0.5, -20], "components": [
                {"type": "Rigidbody", "fields": {"use_gravity": false}},
                {"type": "BoxCollider", "fields": {"size": [1.4, 1, 2.6]}}]})",
           R"({"name": "Crate", "position": [10, 0.5, -20], "components": [
                {"type": "Rigidbody", "fields": {"use_gravity": false}},
                {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})"})
    scene["objects"].push_back(nlohmann::json::parse(o));
  return scene.dump();
}

class Stations : public WorldFixture {
 protected:
  void SetUp() override { load(street()); }
  // Puts a body somewhere and lets physics run a few steps there.
  void drive_to(const char* path, zr::Vec3 where) {
    at(path)->set_position(where);
    frames(3);
  }
  // Counts active root objects whose name begins with Sparkle; rfind from position 0 matches only
  // at the start. The template is a child of Templates and not a root, so it is left out.
  int sparkles() {
    int n = 0;
    for (const auto& root : engine.roots())
      if (root->name().rfind("Sparkle", 0) == 0 && root->active()) ++n;
    return n;
  }
};

TEST_F(Stations, OnlyThePlayerIsStoppedAtAPump) {
  drive_to("Crate", {0, 0.5f, 0});
  EXPECT_TRUE(shown("Camera"));
  EXPECT_TRUE(shown("Canvas/Controls"));
  EXPECT_FALSE(shown("PumpCut"));
  EXPECT_TRUE(shown("Pump/Cube"));
  // The handle stays empty because the pump records a vehicle only when it stops one.
  EXPECT_FALSE(at("Pump")->get<petrol_pump>()->player);
}

TEST_F(Stations, APetrolPumpStopsThePlayerForItsCutScene) {
  EXPECT_EQ(petrol_pump::inst.get(), at("Pump")->get<petrol_pump>());
  // Gas is held before the stop so that the pedal has an input to lose. Without it the checks for
  // zero below would pass on an idle pedal.
  hold("Canvas/Controls/Gas");
  frames(10);
  drive_to("Car", {0, 0.5f, 0});
  zr::Object* car = at("Car");
  EXPECT_FALSE(shown("Camera"));
  EXPECT_FALSE(shown("Canvas/Controls"));
  PedalButton* gas = pedal("Canvas/Controls/Gas");
  EXPECT_EQ(gas->input, 0.0f);
  EXPECT_FALSE(gas->pressing);
  EXPECT_TRUE(car->get<zr::Rigidbody>()->is_kinematic);
  // The stop is 0.5 and 1 away from where the car was put and turned by 90 degrees, so a match
  // shows that the pump both moved and turned it.
  const zr::Object* stop = at("Pump/StopAt");
  EXPECT_NEAR(glm::distance(car->position(), stop->position()), 0.0f, 1e-4);
  EXPECT_NEAR(std::abs(glm::dot(car->rotation(), stop->rotation())), 1.0f, 1e-4);
  EXPECT_TRUE(shown("PumpCut"));
  EXPECT_FALSE(shown("Pump/Glow"));
  EXPECT_FALSE(shown("Pump/Cube"));
  EXPECT_EQ(at("Pump")->get<petrol_pump>()->player.get(), car);

  // The cut scene ends the stop; the pump's markers stay hidden.
  seconds(2.8);
  // The scene lasts 3 s: at 2.8 s the camera is still off, and 0.3 s later it is back.
  EXPECT_FALSE(shown("Camera"));
  seconds(0.3);
  EXPECT_TRUE(shown("Camera"));
  EXPECT_TRUE(shown("Canvas/Controls"));
  EXPECT_FALSE(car->get<zr::Rigidbody>()->is_kinematic);
  EXPECT_FALSE(shown("PumpCut"));
  EXPECT_FALSE(shown("Pump/Cube"));
  EXPECT_FALSE(gas->fuel) << "the held button was let go with the controls";
}

TEST_F(Stations, AFuelPickupPlaysItsEffectHidesAndComesBackAfterFiveSeconds) {
  // The stray body goes first, while the pickup is still there to be taken.
  drive_to("Crate", {30, 0, 0});
  EXPECT_TRUE(shown("Pickup")) << "a stray body picks nothing up";
  EXPECT_EQ(sparkles(), 0);
  // Back to its own place, so that the car is the only body in the trigger next.
  drive_to("Crate", {10, 0.5f, -20});

  drive_to("Car", {30, 0, 0});
  EXPECT_FALSE(shown("Pickup"));
  EXPECT_TRUE(shown("PickupSound"));
  // Fatal on purpose: the lines after it need one copy to look at.
  ASSERT_EQ(sparkles(), 1);
  // A path of one name reaches a root object, so this finds the copy and not Templates/Sparkle.
  const zr::Object* sparkle = engine.find_path("Sparkle");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_NEAR(glm::distance(sparkle->position(), at("Pickup")->position()), 0.0f, 1e-4) << "copied at the pickup";
  // The pickup is turned by 45 degrees in the scene, so a copy left at the default rotation would
  // fail here.
  EXPECT_NEAR(std::abs(glm::dot(sparkle->rotation(), at("Pickup")->rotation())), 1.0f, 1e-4);
  drive_to("Car", {0, 0.5f, -20});  // away, so the pickup is free when it returns
  // The three frames of driving off count too: about 4.85 s have passed here, and about 5.05 s
  // after the next wait.
  seconds(4.8);
  EXPECT_FALSE(shown("Pickup"));
  seconds(0.2);
  EXPECT_TRUE(shown("Pickup"));

  // With time standing still it stays away.
  drive_to("Car", {30, 0, 0});
  ASSERT_FALSE(shown("Pickup"));
  // The sparkle in this scene is a bare object with nothing to remove it, so the first copy is
  // still there beside the second.
  EXPECT_EQ(sparkles(), 2);
  drive_to("Car", {0, 0.5f, -20});
  // Time stops only after the car has left, so the few frames of leaving are all that has counted
  // towards the five seconds.
  engine.set_time_scale(0);
  // Frames still run at time scale 0. A pickup that counted real time would be back twice over by
  // now.
  seconds(10);
  EXPECT_FALSE(shown("Pickup"));
  engine.set_time_scale(1);
  // With the frames counted before the halt, these five seconds complete the wait; the ten at a
  // standstill added nothing.
  seconds(5);
  EXPECT_TRUE(shown("Pickup"));
}

}  // namespace
}  // namespace zorvo::test

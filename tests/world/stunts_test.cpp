// Stunt, end and lift zones on the player's vehicle, the stunt view against the chase
// cameras, ramps, and the tyre grip's forces.
#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/smooth_follow_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/world/world_fixture.h"
#include "world/HandleTyreGrip1.h"
#include "world/player_Car.h"

namespace zorvo::test {
namespace {

// All zones made here are the same 4 x 3 x 4 trigger box, so what one does to the vehicle depends
// on its tag alone.
nlohmann::json zone(const std::string& name, const std::string& tag, zr::Vec3 at) {
  nlohmann::json z = nlohmann::json::parse(R"({"components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 3, 4]}}]})");
  z["name"] = name;
  z["tag"] = tag;
  z["position"] = {at.x, at.y, at.z};
  return z;
}

// Zones are at least 20 apart along z and 100 along x, against a car 2.6 long, so each drive_to
// touches one zone at most. The ramp has its own trigger at z -60, where the component and not the
// tag does the work.
std::string course() {
  nlohmann::json scene = nlohmann::json::parse(kDrivingScreen);
  auto& objects = scene["objects"];
  // The camera is already in the shared screen, so it is found by name and given both chase
  // cameras. The smooth one starts disabled, which lets a test see the switch from one to the
  // other.
  for (auto& o : objects)
    if (o["name"] == "Camera")
      o["components"] = nlohmann::json::parse(R"([{"type": "FollowCamera", "fields": {"target": "Car"}},
          {"type": "SmoothFollowCamera", "enabled": false, "fields": {"target": "Car"}}])");
  objects.push_back(zone("Stunt", "start_stunt", {0, 0, 0}));
  objects.push_back(zone("Stunt2", "start_stunt", {0, 0, 20}));
  objects.push_back(zone("End", "End_stunt", {0, 0, 40}));
  objects.push_back(zone("Lift20", "CarThoraAgy", {100, 0, 0}));
  objects.push_back(zone("Lift180", "CarThoraAgyNew", {200, 0, 0}));
  objects.push_back(zone("Lift60", "CarThorwOperAgy", {300, 0, 0}));
  objects.push_back(zone("Flag", "Flag", {400, 0, 0}));
  objects.push_back(nlohmann::json::parse(R"({"name": "StuntPoint", "position": [30, 25, 10]})"));
  objects.push_back(nlohmann::json::parse(R"({"name": "RampTrigger", "position": [0, 0, -60], "components": [
      {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 3, 4]}}, {"type": "Ramp_Detection", "fields": {"Ramp": "Ramp"}}]})"));
  objects.push_back(nlohmann::json::parse(R"({"name": "Ramp", "position": [0, 0, -70], "components": [
      {"type": "Animator", "enabled": false, "fields": {"controller": "animators/ramp.json"}}]})"));
  objects.push_back(nlohmann::json::parse(R"({"name": "Car", "tag": "Player", "position": [0, 0.6, -20], "components": [
      {"type": "Rigidbody", "fields": {"use_gravity": false, "mass": 800}}, {"type": "BoxCollider", "fields": {"size": [1.4, 1, 2.6]}},
      {"type": "player_Car", "fields": {"stunt_point_One": "StuntPoint"}}]})"));
  objects.push_back(nlohmann::json::parse(R"({"name": "Crate", "position": [10, 0.6, -60], "components": [
      {"type": "Rigidbody", "fields": {"use_gravity": false}}, {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})"));
  return scene.dump();
}

class Stunts : public WorldFixture {
 protected:
  void SetUp() override { load(course()); }
  // Some tests end inside a stunt with the game still slowed. This runs before the base fixture is
  // torn down and puts normal speed back.
  ~Stunts() override { engine.set_time_scale(1); }
  zr::Object* car() { return at("Car"); }
  player_Car* stunt() { return car()->get<player_Car>(); }
  void drive_to(zr::Vec3 where) {
    car()->set_position(where);
    frames(2);
  }
  // A spot outside every zone. The car has to be out of a trigger before coming back to it can
  // count as a new entry.
  void leave() { drive_to({-100, 0.6f, -100}); }
  bool follow_on() { return at("Camera")->get<zr::FollowCamera>()->enabled(); }
  bool smooth_on() { return at("Camera")->get<zr::SmoothFollowCamera>()->enabled(); }
  // How squarely the camera looks at the vehicle: 1 is dead on.
  float looking_at_car() {
    const zr::Object* cam = at("Camera");
    // Both vectors have length 1, so the dot product is the cosine of the angle between the view
    // and the line to the car.
    return glm::dot(cam->forward(), glm::normalize(car()->position() - cam->position()));
  }
};

TEST_F(Stunts, AStuntZoneSlowsTheGameAndTheStuntViewWinsOverTheChaseCameras) {
  // Half a second under the chase camera first, so that the stunt view has to take over from a
  // camera at work.
  frames(30);
  drive_to({0, 0.6f, 0});
  EXPECT_EQ(engine.time_scale(), player_Car::kStuntTimeScale);
  EXPECT_TRUE(stunt()->checker);
  EXPECT_FALSE(follow_on());
  EXPECT_TRUE(smooth_on());
  // Scaled frame time is 0.3 of real: the view closes 3 x 0.005 of the gap a frame.
  const float gap = glm::distance(at("Camera")->position(), at("StuntPoint")->position());
  frames(1);
  const float after = glm::distance(at("Camera")->position(), at("StuntPoint")->position());
  EXPECT_NEAR(after, gap * (1 - 3 * 0.3f / 60), 0.01f);
  // 360 frames that each leave 0.985 of the gap leave about 0.0043 of it, so even a start 100 away
  // would end 0.43 from the point.
  seconds(6);
  EXPECT_LT(glm::distance(at("Camera")->position(), at("StuntPoint")->position()), 0.5f);
  EXPECT_GT(looking_at_car(), 0.999f);
  // A second stunt zone changes nothing new.
  drive_to({0, 0.6f, 20});
  EXPECT_EQ(engine.time_scale(), player_Car::kStuntTimeScale);
  EXPECT_TRUE(smooth_on());
  // Entering stunt zones does not count as a stunt; the counter moves when an end zone is reached.
  EXPECT_EQ(stunt()->switcher, 0);
}

TEST_F(Stunts, AnEndZoneRestoresSpeedAndTheChaseCameraAndCountsStunts) {
  // The counter runs 1, 2, 0, 1. The fourth round shows that it goes on counting after it has
  // wrapped to 0.
  for (int n = 1; n <= 4; ++n) {
    drive_to({0, 0.6f, 0});
    drive_to({0, 0.6f, 40});
    EXPECT_EQ(engine.time_scale(), 1.0f);
    EXPECT_FALSE(stunt()->checker);
    EXPECT_TRUE(follow_on());
    EXPECT_FALSE(smooth_on());
    EXPECT_EQ(stunt()->switcher, n % 3);
    leave();
  }
  // The chase camera is back in charge: behind and above the vehicle.
  seconds(0.5);
  const zr::Object* cam = at("Camera");
  // The chase camera aims 1 above the car's origin, so that offset is added before the directions
  // are compared.
  EXPECT_GT(glm::dot(cam->forward(), glm::normalize(car()->position() + zr::Vec3(0, 1, 0) - cam->position())), 0.999f);
  // The scene sets no height for its camera, so a default-made FollowCamera gives the expected
  // value, and a changed default needs no change here.
  EXPECT_NEAR(at("Camera")->position().y - car()->position().y, zr::FollowCamera().height, 0.01f);
}

TEST_F(Stunts, LiftZonesRaiseTheVehicleEachTimeItEnters) {
  struct Case {
    const char* zone;
    zr::Vec3 lift;
  };
  // Flag is the control case, a tagged zone that must not move the car. Lift60 also shifts it
  // sideways: in at (300, 0.6, 0), out at (305, 60.6, 0).
  for (const Case c : {Case{"Lift20", {0, 20, 0}}, Case{"Lift180", {0, 180, 0}}, Case{"Lift60", {5, 60, 0}}, Case{"Flag", {0, 0, 0}}}) {
    SCOPED_TRACE(c.zone);
    // The second pass shows that a zone is not used up by the first.
    for (int time = 0; time < 2; ++time) {
      const zr::Vec3 in = at(c.zone)->position() + zr::Vec3(0, 0.6f, 0);
      car()->set_position(in);
      // One frame is enough, and with gravity off the lift is the only thing that changes the
      // position. A lifted car is far above the 3 high box, so it is not raised again.
      frames(1);
      EXPECT_NEAR(glm::distance(car()->position(), in + c.lift), 0.0f, 1e-3f);
      leave();
    }
  }
}

TEST_F(Stunts, DisablingTheVehicleResetsTheStuntStateButNotTheTimeScale) {
  // One finished stunt sets the counter to 1 and the next entry sets checker, so both differ from
  // their reset values before the component is switched off.
  drive_to({0, 0.6f, 0});
  drive_to({0, 0.6f, 40});
  drive_to({0, 0.6f, 0});
  ASSERT_EQ(stunt()->switcher, 1);
  ASSERT_TRUE(stunt()->checker);
  stunt()->set_enabled(false);
  stunt()->set_enabled(true);
  EXPECT_FALSE(stunt()->checker);
  EXPECT_EQ(stunt()->switcher, 0);
  EXPECT_EQ(engine.time_scale(), player_Car::kStuntTimeScale);
}

TEST_F(Stunts, OnesecStepsTheCounterThroughOneTwoAndZero) {
  stunt()->Onesec();
  // Samples are taken at 0, 0.65, 1.3 and 1.95 s. The first comes straight after the call, before
  // any step, and one step falls between each sample and the next.
  const int want[] = {0, 1, 2, 0};
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(stunt()->switcher, want[step]);
    seconds(0.65);
  }
}

TEST_F(Stunts, OnlyThePlayerStartsARamp) {
  // The crate is put in the trigger first and must leave the animator off, so the later change can
  // only come from the player.
  at("Crate")->set_position(at("RampTrigger")->position());
  frames(2);
  EXPECT_FALSE(at("Ramp")->get<zr::Animator>()->enabled());
  drive_to(at("RampTrigger")->position());
  EXPECT_TRUE(at("Ramp")->get<zr::Animator>()->enabled());
}

// ---- tyre grip -----------------------------------------------------------------------

class Grip : public WorldFixture {
 protected:
  // A body in open air, with a vehicle controller holding `wheels` wheel references.
  zr::Object* body(int wheels, bool gravity) {
    // No scene is loaded for these tests. At a height of 500 the body has nothing to touch, so its
    // speed changes only through gravity and the grip.
    zr::Object* o = engine.create_object("Body");
    o->set_position({0, 500, 0});
    auto* rb = o->add<zr::Rigidbody>();
    rb->mass = 800;
    rb->use_gravity = gravity;
    o->add<zr::BoxCollider>()->size = {1.4f, 1, 2.6f};
    if (wheels > 0) {
      auto* vc = o->add<zr::VehicleController>();
      // The references are filled in this order, so a body with three wheels has front_right
      // empty.
      zr::Handle<zr::Object>* refs[] = {&vc->front_left, &vc->rear_left, &vc->rear_right, &vc->front_right};
      for (int i = 0; i < wheels; ++i) *refs[i] = engine.create_object("Wheel" + std::to_string(i), o);
      vc->set_enabled(false);  // only its wheel references are wanted here
    }
    // Added last, when the rigidbody and the wheel references are in place. Each call replaces the
    // pointer, and it must not be used once its body is destroyed.
    grip = o->add<HandleTyreGrip1>();
    return o;
  }
  zr::Vec3 velocity(zr::Object* o) { return o->get<zr::Rigidbody>()->velocity(); }
  HandleTyreGrip1* grip = nullptr;
};

TEST_F(Grip, WheelReferencesAreCountedNotWheelsOnTheGround) {
  struct Case {
    int wheels;
    bool unstable;
  };
  for (const Case c : {Case{4, false}, Case{3, true}}) {
    SCOPED_TRACE(c.wheels);
    body(c.wheels, true);
    seconds(1);
    // The body is falling, yet the count equals the number of references set. That is why airTime
    // stays 0 below, and why three references make unstableTime run with the clock.
    EXPECT_EQ(grip->tiresOnGround, c.wheels) << "high in the air";
    EXPECT_EQ(grip->airTime, 0.0f);
    if (c.unstable)
      EXPECT_NEAR(grip->unstableTime, 1.0f, 0.05f);
    else
      EXPECT_EQ(grip->unstableTime, 0.0f);
    // The next case makes another object called Body, so this one goes first to keep the lookup by
    // name unambiguous.
    engine.destroy_immediate(at("Body"));
  }
}

TEST_F(Grip, GripDampsSlidingAndDownforcePressesAtAnySpeed) {
  struct Case {
    zr::Vec3 start;     // m/s, the vehicle's own axes (it faces +Z)
    zr::Vec3 after;     // expected after 0.5 s
  };
  // Sideways: dv/dt = -140 x 1000 x 0.02 / 800 x v = -3.5 v. Down: 55000 x |v| x 0.02 / 800.
  for (const Case c : {Case{{5, 0, 0}, {5 * std::exp(-1.75f), 0, 0}}, Case{{0, 0, 10}, {0, -6.875f, 10}},
                       Case{{0, 0, -10}, {0, -6.875f, -10}}}) {
    SCOPED_TRACE(c.start.x + c.start.z);
    zr::Object* o = body(4, false);
    o->get<zr::Rigidbody>()->set_velocity(c.start);
    // In half a second 5 m/s of sliding falls to about 0.87. At 10 m/s the downforce adds 13.75
    // m/s each second, so 6.875 by the end. It is the same in reverse, as the size of the speed
    // counts and not its sign.
    seconds(0.5);
    const zr::Vec3 v = velocity(o);
    EXPECT_NEAR(v.x, c.after.x, 0.1f);
    EXPECT_NEAR(v.y, c.after.y, 0.3f);
    EXPECT_NEAR(v.z, c.after.z, 0.1f);
    engine.destroy_immediate(o);
  }
}

TEST_F(Grip, WithNoWheelsItFallsAtThreeTimesGravityAfterAThirdOfASecond) {
  zr::Object* o = body(0, true);
  seconds(0.2);
  EXPECT_EQ(grip->tiresOnGround, 0);
  EXPECT_NEAR(grip->airTime, 0.2f, 0.02f);
  // Now 0.5 s in the air, past the third of a second, so the first sample is taken with the
  // stronger fall already at work.
  seconds(0.3);
  const float v1 = velocity(o).y;
  seconds(0.5);
  const float v2 = velocity(o).y;
  // Taking the difference of two speeds leaves out the slower start. Three times gravity adds
  // about 14.7 m/s in the half second between them.
  EXPECT_NEAR((v2 - v1) / 0.5f, -3 * 9.81f, 0.5f);
}

}  // namespace
}  // namespace zorvo::test

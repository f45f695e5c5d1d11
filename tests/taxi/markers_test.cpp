/*
 * Steps a small scene built from JSON, with one pick-up, one destination, a rickshaw and a crate,
 * and checks the trip's two triggers separately. Objects are put into a trigger's box by hand and
 * frames are stepped so the trigger can answer. Timing is read from the scaled clock, which stands
 * still once an ending sets the time scale to 0, so a second ending's delay is frozen along with
 * play.
 */
#include "passengers/startrun.h"
#include "platform/vehicle/follow_camera.h"
#include "presentation/LookAtRickshaw.h"
#include "tests/taxi/taxi_fixture.h"
#include "world/DestinationPoint.h"
#include "world/ParkingTrigger.h"

namespace zorvo::test {
namespace {

// A scene-laid trip: a waiting door-side passenger, its pick-up marker, the destination.
const char* kTrip = R"({
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
       {"name": "Gauge", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]},
       {"name": "Complete", "active": false},
       {"name": "Fail", "active": false}]},
    {"name": "Panels", "components": [{"type": "Zorvo_GamePannels", "fields": {
       "ParkingImage": "Canvas/Gauge", "Complete_Pannel": "Canvas/Complete", "Fail_Pannel": "Canvas/Fail"}}]},
    {"name": "Rickshaw", "tag": "Player", "components": [
       {"type": "Rigidbody", "fields": {"mass": 800, "use_gravity": false}},
       {"type": "BoxCollider", "fields": {"size": [1.4, 1.6, 2.6]}},
       {"type": "VehicleController"}],
     "children": [{"name": "Marker", "position": [1.2, 0, 0], "components": [{"type": "MovePosition"}]}]},
    {"name": "DriveCam", "components": [{"type": "FollowCamera", "fields": {"target": "Rickshaw"}}]},
    {"name": "Manager", "components": [{"type": "Zorvo_GameManager", "fields": {"VehicleCamera": "DriveCam"}}]},
    {"name": "Crate", "position": [0, 0, -20], "components": [
       {"type": "Rigidbody", "fields": {"is_kinematic": true}}, {"type": "BoxCollider"}]},
    {"name": "Walker", "position": [10, 0, 20], "components": [
       {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
       {"type": "startrun", "enabled": false, "fields": {"startpoint": "Walker", "speed": 1}},
       {"type": "LookAtRickshaw", "fields": {"startpoint": "Walker"}},
       {"type": "AudioSource", "fields": {"play_on_awake": false}}]},
    {"name": "Path", "active": false},
    {"name": "Pickup", "position": [0, 0, 20], "components": [
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 3, 6]}},
       {"type": "ParkingTrigger", "fields": {"Passenger": "Walker", "Destination": "Dest", "Car": "DriveCam",
                                             "pathgenerator": "Path", "charactervalue": 7}}]},
    {"name": "Dest", "active": false, "position": [0, 0, 60], "components": [
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 3, 6]}},
       {"type": "DestinationPoint", "fields": {"finalCam": "Final/Cam", "shashka": "Final/Shashka",
                                               "Particlesnewwaly": "Final/Sparks", "winsound": "Final/Win"}}]},
    {"name": "Final", "children": [
       {"name": "Cam", "active": false}, {"name": "Shashka", "active": false},
       {"name": "Sparks", "active": false}, {"name": "Win", "active": false}]}
  ]
})";

class TripScene : public TaxiScene {
 protected:
  // Moves an object at once and stops it first, so speed from the old place doesn't carry it out
  // of the trigger; a kinematic body just has its position set.
  void put(const char* what, zr::Vec3 p) {
    zr::Object* o = at(what);
    if (auto* rb = o->get<zr::Rigidbody>(); rb && !rb->is_kinematic) rb->set_velocity({0, 0, 0});
    o->set_position(p);
  }
};

TEST_F(TripScene, PickUpFreezesTheVehicleAndSendsThePassengerRunning) {
  load(kTrip);
  auto* pickup = at("Pickup")->get<ParkingTrigger>();
  EXPECT_EQ(ParkingTrigger::instance.get(), pickup);
  zr::Object* walker = at("Walker");
  // This is static and could still hold 7 from an earlier scene, which would make the check below
  // pass by itself; 7 is the marker's charactervalue.
  ParkingTrigger::checkcharacter = 0;

  // Anything but the player's vehicle is ignored.
  put("Crate", {0, 0, 20});
  frame(2);
  EXPECT_TRUE(at("Pickup")->active());
  EXPECT_FALSE(walker->get<startrun>()->enabled());
  put("Crate", {0, 0, -20});

  // The pick-up's box is 6 long around z 20, so it spans 17 to 23; from its start at z 0 the
  // rickshaw is outside until this move.
  put("Rickshaw", {0, 0, 20});
  frame();
  EXPECT_TRUE(walker->get<startrun>()->enabled());
  EXPECT_FALSE(walker->get<LookAtRickshaw>()->enabled());
  EXPECT_FALSE(walker->get<zr::AudioSource>()->enabled());
  EXPECT_TRUE(at("Rickshaw")->get<zr::Rigidbody>()->is_kinematic);
  EXPECT_TRUE(at("Path")->active());
  EXPECT_FALSE(at("Pickup")->active_self());
  EXPECT_TRUE(at("Dest")->active());
  EXPECT_EQ(ParkingTrigger::checkcharacter, 7);
  // The scene ties the marker to the vehicle through the camera: Car is DriveCam, and its target
  // is Rickshaw.
  EXPECT_EQ(pickup->followed_vehicle(), at("Rickshaw"));

  // Called directly, so the test needn't step frames until the passenger is hidden.
  pickup->Wait();
  EXPECT_FALSE(walker->active_self());
}

// Every entry runs its own ending 7 s later; the first freezes play, so the second one
// waits until something sets the time scale again (the next scene's panels do).
TEST_F(TripScene, DestinationEnteredTwiceCompletesAfterEachEntry) {
  load(kTrip);
  // The scene lays the destination down inactive and the pick-up wakes it; with no pick-up here,
  // the test does it.
  at("Dest")->set_active(true);
  auto* controller = at("Rickshaw")->get<zr::VehicleController>();
  ASSERT_TRUE(controller->has_control());

  const double t0 = scaled_now();
  put("Rickshaw", {0, 0, 60});
  frame();
  EXPECT_FALSE(at("DriveCam")->active_self());
  for (const char* o : {"Final/Cam", "Final/Shashka", "Final/Sparks", "Final/Win"}) EXPECT_TRUE(at(o)->active()) << o;
  // The controller took the request at the end of its frame step and cleared it.
  EXPECT_FALSE(zr::VehicleController::mydrift);
  EXPECT_FALSE(controller->has_control());
  frame();
  EXPECT_EQ(controller->throttle_input, 0.0f);
  EXPECT_EQ(controller->handbrake_input, 1.0f) << "held by the handbrake from then on";

  frame(50);
  // The vehicle has to leave the box, or coming back would not be a second entry.
  put("Rickshaw", {0, 0, 0});
  // The frames since the first entry are 1, 1, 50 and 98, so 150, which is 3 s at 0.02 s each.
  frame(98);  // 3 s after the first entry
  put("Rickshaw", {0, 0, 60});
  frame();

  until([&] { return shown("Canvas/Complete"); }, 8);
  EXPECT_NEAR(scaled_now() - t0, 7.0, 0.1);
  EXPECT_EQ(engine.time_scale(), 0.0f);
  frame(100);
  EXPECT_EQ(engine.time_scale(), 0.0f) << "play stays frozen";

  // The panel is hidden so that its return marks the second ending, which has 3 s left to run; the
  // limit of 4 leaves room.
  at("Canvas/Complete")->set_active(false);
  engine.set_time_scale(1);
  until([&] { return shown("Canvas/Complete"); }, 4);
  // Entry at 3 s plus 7 s gives 10; the 100 frozen frames add nothing to the scaled clock.
  EXPECT_NEAR(scaled_now() - t0, 10.0, 0.1) << "the second ending, 7 s after the second entry";
  EXPECT_EQ(engine.time_scale(), 0.0f);
}

TEST_F(TripScene, DestinationIgnoresOtherObjects) {
  load(kTrip);
  at("Dest")->set_active(true);
  put("Crate", {0, 0, 60});
  // 400 frames are 8 s, longer than the 7 s an ending takes, so one started by mistake would show.
  frame(400);
  EXPECT_TRUE(at("DriveCam")->active());
  EXPECT_FALSE(at("Final/Cam")->active());
  EXPECT_FALSE(shown("Canvas/Complete"));
  EXPECT_TRUE(at("Rickshaw")->get<zr::VehicleController>()->has_control());
}

}  // namespace
}  // namespace zorvo::test

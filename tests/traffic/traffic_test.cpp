// Traffic vehicles on a looping route: the player's vehicle in the stop zone halts them,
// leaving it lets them drive on round the route; the speed state and the bump.
#include <set>

#include <nlohmann/json.hpp>

#include "app/setup.h"
#include "game/register.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/waypoint_mover.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_file.h"
#include "platform/store/settings.h"
#include "tests/support/scene_driver.h"
#include "traffic/AiVehicle.h"
#include "traffic/TrafficHandler.h"

namespace zorvo::test {
namespace {

// A square loop of 30 units on open ground; the truck's stop zone reaches 5 units ahead.
constexpr const char* kRoute = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}},
    {"type": "NavWalkable", "fields": {"size": [100, 0, 100], "center": [0, 0.5, 0]}}]},
  {"name": "Route", "children": [
    {"name": "W0", "position": [15, 0, -15]}, {"name": "W1", "position": [15, 0, 15]},
    {"name": "W2", "position": [-15, 0, 15]}, {"name": "W3", "position": [-15, 0, -15]}]},
  {"name": "Truck", "position": [-15, 0, -15], "components": [
    {"type": "NavAgent", "fields": {"speed": 6, "acceleration": 20, "angular_speed": 360, "radius": 1, "stopping_distance": 1.5, "auto_braking": false}},
    {"type": "WaypointMover", "fields": {"waypoints": ["Route/W0", "Route/W1", "Route/W2", "Route/W3"], "loop": true}},
    {"type": "Animator", "fields": {"controller": "animators/traffic_vehicle.json"}},
    {"type": "Rigidbody", "fields": {"is_kinematic": true, "use_gravity": false}},
    {"type": "BoxCollider", "fields": {"size": [1.8, 1.5, 4], "center": [0, 0.75, 0]}},
    {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [2, 1.5, 4], "center": [0, 0.75, 5]}},
    {"type": "TrafficHandler"},
    {"type": "AiVehicle"},
    {"type": "PlayerBump", "fields": {"onHit": [{"target": "Truck", "component": "AiVehicle", "op": "Collided"}]}},
    {"type": "TrafficSleep", "fields": {"radius": 500}}]},
  {"name": "Car", "tag": "Player", "position": [0, 0.6, 40], "components": [
    {"type": "Rigidbody", "fields": {"use_gravity": false, "mass": 800}},
    {"type": "BoxCollider", "fields": {"size": [1.4, 1, 2.6]}}]},
  {"name": "Crate", "position": [0, 0.6, -40], "components": [
    {"type": "Rigidbody", "fields": {"use_gravity": false}},
    {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]}
]})";

// Each test starts from a freshly loaded scene, with the truck standing on the last waypoint. The
// small accessors look the truck up by path on each call and use the result without a null check,
// so they depend on SetUp having loaded the scene.
class Traffic : public zr::test::SceneDriver {
 protected:
  void SetUp() override {
    zr::settings().open_in_memory();
    // Component types are registered before the scene is loaded, because the scene text names its
    // components by type.
    register_game_components();
    zr::install_systems(engine, false);
    std::string error;
    // A fatal failure here makes gtest skip the test body, which would otherwise look up objects
    // that were never created.
    ASSERT_TRUE(zr::load_scene_text(engine, "scenes/traffic.json", kRoute, &error)) << error;
    frames(1);
  }
  zr::Object* truck() { return at("Truck"); }
  zr::WaypointMover* mover() { return truck()->get<zr::WaypointMover>(); }
  bool stop_shown() { return truck()->get<zr::Animator>()->get_bool("stop"); }
  // Puts a body in the middle of the truck's stop zone and lets physics see it.
  void into_stop_zone(const char* path) {
    // The zone is a 4 unit long trigger centred 5 units ahead, so it spans 3 to 7. A body placed
    // at 5 stays clear of the truck's solid box, which ends 2 units ahead. The 0.6 lift matches
    // the height at which the car and the crate start.
    at(path)->set_position(truck()->position() + truck()->forward() * 5.0f + zr::Vec3(0, 0.6f, 0));
    frames(2);
  }
  void away(const char* path) {
    // The route stays within 15 units of the origin, so z = 60 is well outside the stop zone
    // wherever the truck is. This is past the edge of the ground at z = 50, but both movable
    // bodies have gravity switched off and do not fall.
    at(path)->set_position({0, 0.6f, 60});
    frames(2);
  }
  // Seconds until the truck heads for waypoint `index` again, or -1 within the limit.
  double until_heading_for(int index, double limit) {
    // The index is read before each frame, so a truck already heading there gives 0 without
    // stepping. That is why callers test for >= 0 and not > 0. A limit of 10 allows 600 frames.
    for (int f = 0; f < limit * 60; ++f) {
      if (mover()->current_index() == index) return f / 60.0;
      frames(1);
    }
    return -1;
  }
};

TEST_F(Traffic, TheTruckDrivesItsLoop) {
  EXPECT_TRUE(mover()->following());
  // Heading for waypoint 1 means waypoint 0 has been reached. One side is 30 units, about 5
  // seconds at speed 6, so 10 seconds leaves room for speeding up and turning. The next check
  // covers two sides and gets 20.
  EXPECT_GE(until_heading_for(1, 10), 0);
  EXPECT_GE(until_heading_for(3, 20), 0);
  EXPECT_GE(until_heading_for(0, 10), 0) << "round again";
}

TEST_F(Traffic, StopsForThePlayerAndDrivesOnRoundTheRouteEachTime) {
  // The second round shows that the first stop left nothing behind that blocks another stop or
  // another start.
  for (int encounter = 0; encounter < 2; ++encounter) {
    SCOPED_TRACE(encounter);
    seconds(1.5);
    into_stop_zone("Car");
    EXPECT_TRUE(stop_shown());
    EXPECT_TRUE(mover()->waiting());
    // The position is taken after the two frames run by into_stop_zone, so the first moments of
    // braking do not count against the 0.05 allowance.
    const zr::Vec3 held = truck()->position();
    const int heading = mover()->current_index();
    seconds(2);
    EXPECT_LT(glm::distance(truck()->position(), held), 0.05f) << "stands while the player is there";
    away("Car");
    EXPECT_FALSE(stop_shown());
    EXPECT_FALSE(mover()->waiting());
    EXPECT_TRUE(mover()->following());
    // Past the waypoint it was heading for, and on to the one after.
    EXPECT_GE(until_heading_for((heading + 1) % 4, 12), 0);
    // Indices wrap at four waypoints: a truck held while heading for 3 must next head for 0 and
    // then 1. Reaching the second one shows that the route itself goes on, not just the leg that
    // was interrupted.
    EXPECT_GE(until_heading_for((heading + 2) % 4, 12), 0);
  }
}

TEST_F(Traffic, IgnoresEverythingButThePlayer) {
  seconds(1.5);
  // The crate goes to the same spot as the car would, but it carries no Player tag.
  into_stop_zone("Crate");
  EXPECT_FALSE(stop_shown());
  EXPECT_FALSE(mover()->waiting());
  const zr::Vec3 before = truck()->position();
  seconds(0.5);
  // At speed 6 half a second covers about 3 units, so 1 unit separates driving from standing
  // without depending on the exact speed.
  EXPECT_GT(glm::distance(truck()->position(), before), 1.0f);
}

TEST_F(Traffic, AddSpeedRatioAddsUpUnclamped) {
  AiVehicle* v = truck()->get<AiVehicle>();
  struct Step {
    float ratio, want_ratio, want_target;
  };
  // The steps share one vehicle, so the ratios accumulate: 0.5, then 1, then 1 - 2 = -1. The
  // expected target is ten times the running ratio, and the last step shows that it may go below
  // zero.
  for (const Step s : {Step{0.5f, 0.5f, 5}, Step{0.5f, 1, 10}, Step{-2, -1, -10}}) {
    v->AddSpeedRatio(s.ratio);
    EXPECT_FLOAT_EQ(v->speedRatio, s.want_ratio);
    EXPECT_FLOAT_EQ(v->speedTarget, s.want_target);
  }
}

TEST_F(Traffic, CollidedJumpsTwoOrThreeWholeUnitsForward) {
  // With the mover stopped and the agent disabled, and no frames run in the loop, Collided is the
  // one thing that changes the position between the two readings.
  mover()->stop();
  truck()->get<zr::NavAgent>()->set_enabled(false);
  AiVehicle* v = truck()->get<AiVehicle>();
  std::set<float> seen;
  for (int i = 0; i < 40; ++i) {
    const zr::Vec3 before = truck()->position();
    const zr::Vec3 ahead = truck()->forward();
    v->Collided();
    const zr::Vec3 moved = truck()->position() - before;
    const float d = glm::length(moved);
    // The projection on the forward axis equals the full length only when the move has no sideways
    // or backward part.
    EXPECT_NEAR(glm::dot(moved, ahead), d, 1e-4f) << "along its own forward axis";
    // Subtracting positions leaves small float errors that grow as the truck gets further out.
    // Rounding to thousandths turns 1.9999 and 2.0001 both into 2, so the set holds just the
    // distinct jump lengths.
    seen.insert(std::round(d * 1000) / 1000);
  }
  EXPECT_EQ(seen, (std::set<float>{2.0f, 3.0f}));
}

TEST_F(Traffic, ThePlayerRunningIntoTheTruckBumpsItClear) {
  seconds(1.5);
  // Route driving is held before the starting position is read. At speed 6 the 20 frames below
  // would add about 2 units by themselves, enough to pass the lower bound without a bump.
  mover()->pause(0);
  frames(2);
  zr::Object* car = at("Car");
  const zr::Vec3 before = truck()->position();
  // From the side, moving fast enough to touch within a frame or two.
  car->set_position(truck()->position() + truck()->right() * 3.0f + zr::Vec3(0, 0.6f, 0));
  car->get<zr::Rigidbody>()->set_velocity(-truck()->right() * 10.0f);
  // At 10 units a second the car could cover 3.3 units in 20 frames, more than its whole starting
  // distance of 3.
  frames(20);
  const float jumped = glm::dot(truck()->position() - before, truck()->forward());
  EXPECT_GE(jumped, 1.9f);
  // The car may touch more than once in that time, so the upper bound allows three jumps of 3 with
  // a little slack.
  EXPECT_LE(jumped, 3.1f * 3) << "a jump of 2 or 3 per hit";
}

TEST_F(Traffic, RestsWhileThePlayerIsFarAndDrivesOnWhenItComesNear) {
  TrafficSleep* sleep = truck()->get<TrafficSleep>();
  // The scene's radius of 500 would keep the truck awake with the player at z = 400. With 70 that
  // position is far away, while the car's place at z = 40 is at most about 57 units from any point
  // of the route.
  sleep->radius = 70;
  seconds(1);
  ASSERT_FALSE(sleep->asleep()) << "the player starts 55 units away";
  at("Car")->set_position({0, 0.6f, 400});
  seconds(1);
  EXPECT_TRUE(sleep->asleep());
  EXPECT_FALSE(truck()->get<zr::NavAgent>()->enabled());
  EXPECT_FALSE(truck()->get<zr::Rigidbody>()->enabled());
  const zr::Vec3 resting = truck()->position();
  const int heading = mover()->current_index();
  seconds(3);
  // Exact equality is intended: a resting truck must not drift even by a rounding error.
  EXPECT_EQ(truck()->position(), resting) << "stands while nobody is near";
  at("Car")->set_position({0, 0.6f, 40});
  seconds(1);
  EXPECT_FALSE(sleep->asleep());
  EXPECT_TRUE(truck()->get<zr::Rigidbody>()->enabled());
  EXPECT_GT(glm::distance(truck()->position(), resting), 2.0f) << "drives on";
  // The heading was read while asleep, so reaching the next index shows that the truck resumed its
  // old leg and did not start the route again.
  EXPECT_GE(until_heading_for((heading + 1) % 4, 12), 0);
  // Awake again, its stop zone works as before.
  into_stop_zone("Car");
  EXPECT_TRUE(stop_shown());
}

}  // namespace
}  // namespace zorvo::test

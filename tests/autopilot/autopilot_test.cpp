// The autopilot on the fixture town: it drives to the zone through the driving buttons,
// stops inside it and lets go, waits while the game holds the vehicle, follows the arrow
// rather than the first zone it sees, and sets off again when the zone moves on.
#include "platform/physics/box_collider.h"
#include "presentation/ArrowDirection.h"
#include "tests/autopilot/autopilot_fixture.h"

namespace zr::test {
namespace {

void replace_once(std::string& text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  ASSERT_NE(at, std::string::npos) << what;
  text.replace(at, what.size(), with);
}

class AutopilotTest : public TownFixture {
 protected:
  bool parked(Autopilot& pilot) const {
    return pilot.phase() == Autopilot::Phase::Parked && speed() < 0.3f && Autopilot::inside_zone(*zone(), car()->position(), 0);
  }
};

TEST_F(AutopilotTest, DrivesToTheZoneAndStopsInsideIt) {
  struct Case {
    const char* name;
    Vec3 zone;
    float zone_yaw;   // degrees
    double limit;     // scaled seconds it may take
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 14}, 0, 15},
      {"behind the block", {0, 0, 52}, 0, 40},
      {"behind the vehicle", {0, 0, -22}, 0, 30},
      {"round the corner, zone turned", {35, 0, 20}, 90, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    zone()->set_position(c.zone);
    zone()->set_euler_angles({0, c.zone_yaw, 0});
    Autopilot pilot(engine);
    float closest = 1e9f;
    int presses_before = pedal("Gas")->presses;
    const double took = drive_until(pilot, [&] {
      closest = std::min(closest, to_blocks(car()->position()));
      return parked(pilot);
    }, c.limit);
    ASSERT_GE(took, 0) << "phase " << Autopilot::phase_name(pilot.phase()) << " at " << car()->position().x << ", "
                       << car()->position().z;
    EXPECT_GT(pedal("Gas")->presses, presses_before) << "driven through the gas button";
    EXPECT_FALSE(any_pressed()) << "every button let go once parked";
    EXPECT_GT(closest, 0.7f) << "never scraped a block";
    EXPECT_GT(car()->up().y, 0.95f) << "upright";
    EXPECT_EQ(pilot.failed_plans(), 0);

    // Parked means parked: nothing is pressed while it waits and the rickshaw stays inside.
    drive_until(pilot, [] { return false; }, 3);
    EXPECT_FALSE(any_pressed());
    EXPECT_TRUE(Autopilot::inside_zone(*zone(), car()->position(), 0));
    EXPECT_LT(speed(), 0.2f);
  }
}

TEST_F(AutopilotTest, WaitsWhileTheGameHoldsTheVehicleThenFollowsTheZoneOn) {
  load();
  Autopilot pilot(engine);
  ASSERT_GE(drive_until(pilot, [&] { return parked(pilot); }, 15), 0);

  // The game holds the vehicle kinematic while the gauge fills: hands off.
  auto* body = car()->get<Rigidbody>();
  body->set_kinematic(true);
  drive_until(pilot, [] { return false; }, 1);
  EXPECT_EQ(pilot.phase(), Autopilot::Phase::Held);
  EXPECT_FALSE(any_pressed());

  // The zone is used up: nothing to drive to, so it waits.
  zone()->set_active(false);
  body->set_kinematic(false);
  drive_until(pilot, [] { return false; }, 1);
  EXPECT_EQ(pilot.phase(), Autopilot::Phase::Waiting);
  EXPECT_FALSE(any_pressed());
  EXPECT_TRUE(pilot.route().empty());

  // A new zone: off again, and parked in it.
  zone()->set_position({35, 0, 20});
  zone()->set_active(true);
  const double took = drive_until(pilot, [&] { return parked(pilot); }, 30);
  EXPECT_GE(took, 0);
  EXPECT_GE(pilot.plans(), 2);
}

TEST_F(AutopilotTest, BacksOffAndPlansAgainWhenTheStreetIsBlockedAfterPlanning) {
  load();
  Autopilot pilot(engine);
  drive_until(pilot, [&] { return !pilot.route().empty(); }, 1);
  ASSERT_EQ(pilot.route().size(), 2u) << "straight ahead";
  // A wall across the street, put up after the route was laid (the planner's ground is cached).
  Object* wall = engine.create_object("Wall");
  wall->set_position({0, 1, 6});
  wall->add<BoxCollider>()->size = {9, 2, 0.6f};
  bool backed = false;
  const double took = drive_until(pilot, [&] {
    backed = backed || pilot.phase() == Autopilot::Phase::Backing;
    return parked(pilot);
  }, 60);
  EXPECT_TRUE(backed);
  ASSERT_GE(took, 0) << "phase " << Autopilot::phase_name(pilot.phase()) << " at " << car()->position().x << ", "
                     << car()->position().z;
  EXPECT_GE(pilot.plans(), 2);
}

TEST_F(AutopilotTest, ButtonsHiddenWhileHeldAreLetGoOnceShownAgain) {
  // The game's pedals burn fuel until they hear the finger lift, even after being hidden.
  load();
  zone()->set_position({0, 0, 52});
  Autopilot pilot(engine);
  ASSERT_GE(drive_until(pilot, [&] { return pedal("Gas")->pressing; }, 2), 0);
  at("Controls")->set_active(false);  // a cut scene takes the driving screen away
  drive_until(pilot, [] { return false; }, 0.5);
  EXPECT_EQ(pilot.phase(), Autopilot::Phase::Waiting);
  const int releases = pedal("Gas")->releases;
  at("Controls")->set_active(true);
  pilot.tick();
  EXPECT_EQ(pedal("Gas")->releases, releases + 1);
  EXPECT_GE(drive_until(pilot, [&] { return parked(pilot); }, 40), 0) << "and drives on";
}

TEST_F(AutopilotTest, FollowsTheArrowRatherThanTheFirstZone) {
  std::string scene = town_scene();
  // A decoy zone listed first, behind the rickshaw; the arrow points at the other one.
  const std::string extras = R"(
    {"name": "Decoy", "tag": "PickPoint", "position": [0, 0, -22], "components": [
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 2, 5], "center": [0, 1, 0]}}]},
    {"name": "Far", "position": [35, 0, 20]},)";
  scene.insert(scene.find(R"({"name": "Ground")"), extras);
  replace_once(scene, R"({"name": "WheelFront")",
               R"({"name": "Arrow", "position": [0, 2.6, 0.4], "components": [
                   {"type": "ArrowDirection", "fields": {"target": "Far"}}]},
                  {"name": "WheelFront")");
  replace_once(scene, R"("position": [0, 0, 14])", R"("position": [35, 0, 20])");
  load(scene);
  ASSERT_NE(car()->find("Arrow"), nullptr);
  Autopilot pilot(engine);
  const double took = drive_until(pilot, [&] { return parked(pilot); }, 30);
  ASSERT_GE(took, 0);
  EXPECT_EQ(pilot.zone(), zone());

  // The arrow turns to a place with no zone yet: it waits there, buttons released.
  car()->find("Arrow")->get<zorvo::ArrowDirection>()->target = Handle<Object>(at("Decoy"));
  at("Decoy")->set_active(false);
  drive_until(pilot, [] { return false; }, 1);
  EXPECT_EQ(pilot.phase(), Autopilot::Phase::Waiting);
  EXPECT_FALSE(any_pressed());
}

}  // namespace
}  // namespace zr::test

// Routes over the fixture town: round the blocks with room to spare, short enough to be
// the street a driver would take, around triggers that are not the goal, and none at all
// to a place no street reaches.
#include <cmath>

#include "tests/autopilot/autopilot_fixture.h"

namespace zr::test {
namespace {

float route_length(const std::vector<Vec3>& r) {
  float len = 0;
  for (size_t i = 1; i < r.size(); ++i) len += glm::length(Vec2(r[i].x - r[i - 1].x, r[i].z - r[i - 1].z));
  return len;
}

// Calls f at every half metre along the route.
template <class F>
void along(const std::vector<Vec3>& r, F f) {
  for (size_t i = 1; i < r.size(); ++i) {
    const Vec3 a = r[i - 1], b = r[i];
    const int n = std::max(1, static_cast<int>(glm::length(b - a) / 0.5f));
    for (int k = 0; k <= n; ++k) f(a + (b - a) * (static_cast<float>(k) / n));
  }
}

class RoutePlannerTest : public TownFixture {};

TEST_F(RoutePlannerTest, RoutesKeepClearOfTheBlocks) {
  load();
  struct Case {
    const char* name;
    Vec3 goal;
    float max_length;  // a street a driver would take, with some slack
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 14}, 15},
      {"behind the block", {0, 0, 52}, 85},  // round either end of block A: 2 x ~20 m sideways + 52
      {"behind the vehicle", {0, 0, -22}, 23},
      {"round the corner", {35, 0, 20}, 50},
  };
  RoutePlanner planner(PhysicsWorld::of(engine));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's zone stands at the first goal; a zone is no obstacle on the way to itself.
    const std::vector<Vec3> route = planner.plan(car()->position(), c.goal, zone());
    ASSERT_GE(route.size(), 2u);
    EXPECT_NEAR(route.front().x, car()->position().x, 0.01);
    EXPECT_NEAR(route.front().z, car()->position().z, 0.01);
    EXPECT_NEAR(route.back().x, c.goal.x, 0.01);
    EXPECT_NEAR(route.back().z, c.goal.z, 0.01);
    EXPECT_LE(route_length(route), c.max_length);
    float closest = 1e9f;
    along(route, [&](Vec3 p) { closest = std::min(closest, to_blocks(p)); });
    EXPECT_GE(closest, planner.settings().min_clearance) << "the rickshaw's half width and a margin";
    for (const Vec3& p : route) EXPECT_NEAR(p.y, 0.0f, 0.05f) << "points lie on the ground";
  }
  EXPECT_GT(planner.sampled_cells(), 0u);
}

TEST_F(RoutePlannerTest, NoRouteIntoABlockOrAWalledYard) {
  // A yard walled in on all four sides at (0, 60).
  std::string scene = town_scene();
  const std::string walls = R"(
    {"name": "Yard", "position": [0, 0, 60], "children": [
      {"name": "N", "position": [0, 1, 6], "scale": [13, 2, 1], "components": [{"type": "BoxCollider"}]},
      {"name": "S", "position": [0, 1, -6], "scale": [13, 2, 1], "components": [{"type": "BoxCollider"}]},
      {"name": "E", "position": [6, 1, 0], "scale": [1, 2, 13], "components": [{"type": "BoxCollider"}]},
      {"name": "W", "position": [-6, 1, 0], "scale": [1, 2, 13], "components": [{"type": "BoxCollider"}]}]},)";
  scene.insert(scene.find(R"({"name": "Blocks")"), walls);
  load(scene);
  RoutePlanner planner(PhysicsWorld::of(engine));
  EXPECT_TRUE(planner.plan(car()->position(), {0, 0, 30}, nullptr).empty()) << "the middle of block A";
  EXPECT_TRUE(planner.plan(car()->position(), {0, 0, 60}, nullptr).empty()) << "inside the walls";
  EXPECT_GT(planner.last_expanded(), 100u) << "it searched before giving up";
  EXPECT_FALSE(planner.plan(car()->position(), {0, 0, 52}, nullptr).empty()) << "just outside the yard";
}

TEST_F(RoutePlannerTest, GoesRoundTriggersThatAreNotTheGoal) {
  std::string scene = town_scene();
  // A stop the vehicle should not blunder into (a petrol pump, say) right on the way, and a
  // fuel zone, which is welcome.
  const std::string extras = R"(
    {"name": "Pump", "position": [0, 0, 7], "components": [
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [6, 2, 2], "center": [0, 1, 0]}}]},
    {"name": "Fuel", "tag": "Fuel", "position": [20, 0, 0], "components": [
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [3, 2, 30], "center": [0, 1, 0]}}]},)";
  scene.insert(scene.find(R"({"name": "Blocks")"), extras);
  load(scene);
  RoutePlanner planner(PhysicsWorld::of(engine));
  const std::vector<Vec3> route = planner.plan(car()->position(), zone()->position(), zone());
  ASSERT_GE(route.size(), 3u) << "not straight through the pump";
  along(route, [&](Vec3 p) {
    // The pump's footprint widened by the rickshaw's half length.
    EXPECT_FALSE(std::fabs(p.x) < 3.0f + 1.2f && std::fabs(p.z - 7) < 1.0f + 1.2f) << p.x << ", " << p.z;
  });
  // The goal's own trigger is no obstacle, and the fuel zone costs nothing.
  const std::vector<Vec3> to_fuel = planner.plan(car()->position(), {20, 0, 12}, nullptr);
  ASSERT_GE(to_fuel.size(), 2u);
  EXPECT_LE(route_length(to_fuel), 25.0f) << "straight across the fuel zone";
}

}  // namespace
}  // namespace zr::test

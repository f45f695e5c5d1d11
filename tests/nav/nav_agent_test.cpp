/*
 * Drives navigation agents through whole engine frames and checks where their objects end up. A
 * typical test bakes the navmesh, adds an agent, gives it a destination and runs frames until it
 * arrives or a time limit passes. Geometry has to be in place before the bake, because paths are
 * found on the baked mesh. The engine and the navigation system come from the shared scene
 * fixture, and agents are observed through their object's transform as well as their own state.
 * Disabling, stopping, freezing time and riding on a parent are each checked for what they leave
 * untouched.
 */
#include <gtest/gtest.h>

#include "tests/nav/nav_scene_fixture.h"

namespace zr {
namespace {

using NavAgentTest = NavSceneTest;

// Each case must end inside a narrow band below its stopping distance: with 1.5 the feet rest
// between 1.2 and 1.5 from the goal. The base offset is taken off the position first, since it
// lifts the object above the point that walks on the mesh.
TEST_F(NavAgentTest, ReachesDestinationAndStopsWithinStoppingDistance) {
  struct Case {
    float stopping;
    float base_offset;
  };
  bake();
  for (const Case c : {Case{0.5f, 0}, Case{1.5f, 0.3f}, Case{3.0f, 1.0f}}) {
    NavAgent* a = add_agent(Vec3(-10, 0, -10));
    a->stopping_distance = c.stopping;
    a->base_offset = c.base_offset;
    const Vec3 goal(-10, 0, 10);
    ASSERT_TRUE(a->set_destination(goal));
    // No frame has run since the destination was set, so the distance, here about 20 m, must be
    // known at once.
    EXPECT_GT(a->remaining_distance(), c.stopping);
    run(0.5);
    // Moving towards +z: turned to face it, holding the base offset above the floor.
    EXPECT_GT(a->object().forward().z, 0.9f);
    EXPECT_NEAR(a->object().position().y, c.base_offset, 0.05f);
    run_until([&] { return a->arrived(); }, 15);
    ASSERT_TRUE(a->arrived()) << "stopping " << c.stopping;
    EXPECT_LE(a->remaining_distance(), c.stopping);
    // The passenger's seating test is strict: the object must be inside, not on the line.
    const Vec3 feet = a->object().position() - Vec3(0, c.base_offset, 0);
    EXPECT_LT(glm::distance(feet, goal), c.stopping) << "stopping " << c.stopping;
    EXPECT_GT(glm::distance(feet, goal), c.stopping - 0.3f) << "stopped well short";
    // Renewing the same destination every frame keeps it standing.
    const Vec3 stood = a->object().position();
    for (int i = 0; i < 60; ++i) {
      a->set_destination(goal);
      engine.frame_seconds(1.0 / 60);
    }
    EXPECT_LT(glm::distance(a->object().position(), stood), 1e-4f);
    EXPECT_EQ(a->velocity(), Vec3(0));
    // Removed at once, so that the next case's agent starts from the same spot with nobody
    // standing on the route.
    engine.destroy_immediate(&a->object());
  }
}

TEST_F(NavAgentTest, GoesAroundAnObstacle) {
  add_wall();
  bake();
  NavAgent* a = add_agent(Vec3(-6, 0, -6));
  a->stopping_distance = 0.5f;
  a->set_destination(Vec3(6, 0, -6));
  engine.frame_seconds(1.0 / 60);
  // The straight way is 12 m. Going round by z = 10 takes about 17 m to reach x = 0 and as much
  // back, some 34 m in all.
  EXPECT_GT(a->remaining_distance(), 30.0f);  // round the end of the wall, not through it
  Vec3 last = a->object().position();
  run_until(
      [&] {
        const Vec3 now = a->object().position();
        // A change of sign in x marks the frame in which the agent passes the wall's line; only
        // there does z matter.
        if ((last.x < 0) != (now.x < 0)) {
          EXPECT_GT(now.z, 10.0f) << "went through the wall";
        }
        last = now;
        return a->arrived();
      },
      30);
  EXPECT_TRUE(a->arrived());
  EXPECT_LT(flat_distance(a->object().position(), Vec3(6, 0, -6)), 0.5f);
}

TEST_F(NavAgentTest, DisabledAgentLeavesItsTransformAlone) {
  bake();
  NavAgent* a = add_agent(Vec3(-10, 0, -10));
  a->set_destination(Vec3(-10, 0, 10));
  run(0.5);
  a->set_enabled(false);
  const Vec3 held = a->object().position();
  run(1);
  EXPECT_EQ(a->object().position(), held);
  EXPECT_FALSE(a->on_nav_mesh());
  // Moved by hand while disabled: stays where it was put, even off the floor.
  a->object().set_position(Vec3(3, 1.5f, 4));
  run(0.5);
  EXPECT_EQ(a->object().position(), Vec3(3, 1.5f, 4));
  // Enabling puts it on the nearest navmesh point, with no destination left over.
  a->set_enabled(true);
  // Checked before another frame runs: enabling itself must place the agent, bringing it down from
  // y = 1.5 to the floor.
  EXPECT_TRUE(a->on_nav_mesh());
  EXPECT_NEAR(a->object().position().y, 0.0f, 0.05f);
  EXPECT_LT(flat_distance(a->object().position(), Vec3(3, 0, 4)), 0.01f);
  EXPECT_FALSE(a->has_destination());
  const Vec3 snapped = a->object().position();
  run(0.5);
  EXPECT_LT(glm::distance(a->object().position(), snapped), 1e-4f);
}

TEST_F(NavAgentTest, ChildOfAMovingVehicleFollowsIt) {
  bake();
  Object* vehicle = engine.create_object("Vehicle");
  vehicle->set_position(Vec3(-10, 0, 0));
  Object* seat = engine.create_object("Seat", vehicle);
  seat->set_local_position(Vec3(0.5f, 0.8f, 0));
  NavAgent* passenger = add_agent(Vec3(-9.5f, 0, 0), "Passenger");
  passenger->base_offset = 0.8f;
  engine.frame_seconds(1.0 / 60);
  passenger->object().set_parent(seat, true);

  struct Case {
    const char* name;
    bool agent_enabled;
  };
  for (const Case c : {Case{"disabled", false}, Case{"enabled", true}}) {
    passenger->set_enabled(c.agent_enabled);
    // Read after the switch, because enabling snaps the agent to the navmesh and can shift it
    // within its seat.
    const Vec3 local = passenger->object().local_position();
    for (int i = 0; i < 120; ++i) {
      vehicle->set_position(vehicle->position() + Vec3(0.05f, 0, 0.02f));
      engine.frame_seconds(1.0 / 60);
      const Vec3 expected = seat->transform_point(local);
      // The vehicle moves about 0.054 m a frame, so a passenger lagging by a single frame would
      // already exceed the 0.02 limit.
      ASSERT_LT(glm::distance(passenger->object().position(), expected), 0.02f) << c.name << " frame " << i;
    }
  }
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesAgents) {
  bake();
  NavAgent* a = add_agent(Vec3(-10, 0, -10));
  a->set_destination(Vec3(-10, 0, 10));
  run(0.5);
  engine.set_time_scale(0);
  const Vec3 frozen = a->object().position();
  run(2);
  EXPECT_EQ(a->object().position(), frozen);
  engine.set_time_scale(1);
  run(0.5);
  // No destination is set again after the freeze, so this progress also shows that the old one was
  // kept.
  EXPECT_GT(a->object().position().z, frozen.z + 0.5f);
}

TEST_F(NavAgentTest, StoppedAgentHaltsAndKeepsItsDestination) {
  bake();
  NavAgent* a = add_agent(Vec3(-10, 0, -10));
  a->set_destination(Vec3(-10, 0, 10));
  run(0.5);
  a->set_stopped(true);
  const Vec3 held = a->object().position();
  run(1);
  EXPECT_EQ(a->object().position(), held);
  EXPECT_TRUE(a->has_path());
  // Lifting the stop is enough to go on: arrival follows without a second call to set_destination.
  a->set_stopped(false);
  run_until([&] { return a->arrived(); }, 15);
  EXPECT_TRUE(a->arrived());
}

// The floor must be gone before the rebuild, hence the immediate destroy. With no mesh an agent
// can still be added, but it refuses destinations and warps and stays where it was put.
TEST_F(NavAgentTest, SceneWithoutWalkableGeometryHasNoNavmesh) {
  engine.destroy_immediate(engine.find_path("Floor"));
  EXPECT_FALSE(nav->rebuild());
  EXPECT_EQ(nav->nav_mesh(), nullptr);
  NavAgent* a = add_agent(Vec3(0));
  EXPECT_FALSE(a->set_destination(Vec3(5, 0, 5)));
  run(0.5);
  EXPECT_EQ(a->object().position(), Vec3(0));
  EXPECT_FALSE(a->warp(Vec3(1, 0, 1)));
}

}  // namespace
}  // namespace zr

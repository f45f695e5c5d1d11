/*
 * Sends a WaypointMover and its NavAgent round a baked floor and checks route order, looping,
 * pausing, stopping, resuming and automatic start. Operations are looked up by name and called
 * through the class info, while progress is read from the mover's index and flags and from the
 * agent's position. Time advances only when a test runs frames, so several operations called in a
 * row take effect with no movement between them.
 */
#include <gtest/gtest.h>

#include "platform/core/events.h"
#include "platform/nav/waypoint_mover.h"
#include "tests/nav/nav_scene_fixture.h"

namespace zr {
namespace {

class WaypointMoverTest : public NavSceneTest {
 protected:
  // An agent at (-10, 0, -10) with a route along three corners of a square.
  void SetUp() override {
    NavSceneTest::SetUp();
    bake();
    agent = add_agent(Vec3(-10, 0, -10), "Walker");
    agent->stopping_distance = 0.5f;
    // The start and the three waypoints are corners of a 10 m square, so each leg is 10 m long and
    // the full route 30 m.
    for (Vec3 p : {Vec3(-10, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, -10)}) {
      Object* w = engine.create_object("Waypoint");
      w->set_position(p);
      points.push_back(w);
    }
    mover = agent->object().add<WaypointMover>();
    // This must be off before the first frame, when start() runs; otherwise the walker would set
    // off before the test gives its first order.
    mover->auto_start = false;
    for (Object* w : points) mover->waypoints.emplace_back(w);
  }
  Vec3 pos() const { return agent->object().position(); }
  // Calls a mover operation the way scene events and delayed calls do.
  void call(const char* op, Arg arg = {}) {
    const ClassInfo& cls = mover->class_info();
    // A fatal assertion here leaves only call(), not the test that called it.
    ASSERT_NE(cls.op(op), nullptr) << op;
    ASSERT_TRUE(call_operation(agent->object(), cls, *cls.op(op), arg));
  }

  NavAgent* agent = nullptr;
  WaypointMover* mover = nullptr;
  // These are raw pointers: once a test destroys a waypoint, its entry here must not be used
  // again.
  std::vector<Object*> points;
};

TEST_F(WaypointMoverTest, FollowsTheRouteInOrderAndStandsAtTheEnd) {
  call("StartMove");
  std::vector<int> visited;
  run_until(
      [&] {
        // The index is noted only when it changes, so the list holds the order of the waypoints
        // rather than one entry per frame.
        if (visited.empty() || visited.back() != mover->current_index()) visited.push_back(mover->current_index());
        return !mover->following();
      },
      30);
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(mover->following());
  EXPECT_LT(flat_distance(pos(), points[2]->position()), 0.5f);
  const Vec3 end = pos();
  run(1);
  EXPECT_LT(glm::distance(pos(), end), 1e-4f);
}

TEST_F(WaypointMoverTest, LoopGoesRoundAgain) {
  mover->loop = true;
  call("StartMove");
  // The index is 0 from the start, so waiting for 0 alone would succeed at once; reaching 2 first
  // proves that the route wrapped.
  run_until([&] { return mover->current_index() == 2; }, 30);
  run_until([&] { return mover->current_index() == 0; }, 30);
  EXPECT_EQ(mover->current_index(), 0);
  EXPECT_TRUE(mover->following());
}

TEST_F(WaypointMoverTest, PauseZeroWaitsButPauseTResumesByItself) {
  struct Case {
    float pause;
    bool moves_on_by_itself;
  };
  for (const Case c : {Case{0.0f, false}, Case{1.0f, true}, Case{2.5f, true}}) {
    SCOPED_TRACE(c.pause);
    // Start followed at once by a pause: the walker sets off only when released.
    call("StartMove");
    call("Pause", c.pause);
    const Vec3 start = pos();
    // A pause of 1 s is checked at 0.9 s, still held, and again at 1.4 s, when the walker has had
    // 0.4 s to cover 0.2 m. A pause of 0 has no end of its own, so 3 s pass instead.
    run(c.pause > 0 ? c.pause - 0.1 : 3.0);
    EXPECT_LT(glm::distance(pos(), start), 1e-4f) << "moved while paused";
    EXPECT_TRUE(mover->waiting());
    run(0.5);
    EXPECT_EQ(glm::distance(pos(), start) > 0.2f, c.moves_on_by_itself);
    if (!c.moves_on_by_itself) {
      call("Resume");
      run(0.5);
      EXPECT_GT(glm::distance(pos(), start), 0.2f);
    }
    EXPECT_FALSE(mover->waiting());
    // Back to the first corner, so that the next case starts from the same place.
    agent->warp(Vec3(-10, 0, -10));
  }
}

TEST_F(WaypointMoverTest, PauseTimerRunsOnScaledTime) {
  call("StartMove");
  call("Pause", 1.0f);
  engine.set_time_scale(0);
  const Vec3 start = pos();
  // Three seconds of frames exceed the 1 s pause, yet at time scale 0 none of it may count. The
  // 1.5 s run below then covers the whole pause and leaves 0.5 s for walking.
  run(3);
  EXPECT_TRUE(mover->waiting());
  engine.set_time_scale(1);
  run(1.5);
  EXPECT_FALSE(mover->waiting());
  EXPECT_GT(glm::distance(pos(), start), 0.2f);
}

TEST_F(WaypointMoverTest, StopThenResumeGoesOnlyToTheWaypointItWasHeadingFor) {
  call("StartMove");
  run_until([&] { return mover->current_index() == 1; }, 15);
  // This puts the walker between waypoints 0 and 1, so holding still and later finishing the leg
  // can be told apart.
  run(0.5);
  // What a traffic vehicle does when the player drives into its stop zone.
  call("Pause", 0.0f);
  call("Stop");
  const Vec3 held = pos();
  run(2);
  EXPECT_LT(glm::distance(pos(), held), 1e-4f);
  EXPECT_FALSE(mover->following());
  call("Resume");
  run_until([&] { return agent->arrived(); }, 15);
  EXPECT_LT(flat_distance(pos(), points[1]->position()), 0.5f);
  run(5);  // and it stands there: the route is not picked up again
  EXPECT_LT(flat_distance(pos(), points[1]->position()), 0.5f);
  EXPECT_EQ(mover->current_index(), 1);
  // StartMove takes the route up again from the first waypoint.
  call("StartMove");
  EXPECT_EQ(mover->current_index(), 0);
  run(1);
  // The two waypoints are 10 m apart, so after one second the walker must be less than 8 m from
  // waypoint 0.
  EXPECT_LT(flat_distance(pos(), points[0]->position()), flat_distance(points[1]->position(), points[0]->position()) - 2);
}

TEST_F(WaypointMoverTest, AutoStartAndMissingWaypoints) {
  engine.destroy_immediate(points[0]);  // a gone waypoint is skipped
  Object* other = engine.create_object("Second");
  other->set_position(Vec3(5, 0, -10));
  auto* a2 = other->add<NavAgent>();
  auto* m2 = other->add<WaypointMover>();
  // The automatic start is left at its default here, and the check after the frame relies on that
  // default being on.
  m2->waypoints.emplace_back(points[2]);
  engine.frame_seconds(1.0 / 60);  // start() runs
  EXPECT_TRUE(m2->following());
  EXPECT_FALSE(mover->following());  // its auto_start is off
  call("StartMove");
  // Waypoint 0 was destroyed above, so the route begins at the next one that still exists.
  EXPECT_EQ(mover->current_index(), 1);
  run_until([&] { return !m2->following(); }, 15);
  EXPECT_LT(flat_distance(a2->object().position(), points[2]->position()), 0.5f);
}

}  // namespace
}  // namespace zr

/*
 * Tests the crowd simulation directly, without an engine or scene objects: agents are plain ids,
 * and time passes only through update(). The fixture bakes a floor with a wall and builds a crowd
 * of at most eight agents on it. Tests add an agent, set its target and step the crowd until the
 * target state reads Arrived. Between steps they compare position, velocity and remaining
 * distance, so halts, zero time steps and refused calls can be checked exactly.
 */
#include <gtest/gtest.h>

#include "platform/nav/nav_bake.h"
#include "platform/nav/nav_crowd.h"
#include "tests/nav/nav_fixtures.h"

namespace zr {
namespace {

using namespace nav_fixtures;

constexpr float kDt = 1.0f / 60;

class NavCrowdTest : public ::testing::Test {
 protected:
  // The floor spans -15 to 15 and the wall is 30 - 5 = 25 long from the -z edge, so it ends at z =
  // 10 and leaves 10 to 15 open. The crowd needs the mesh, so a failed bake has to end the setup
  // before it is built.
  void SetUp() override {
    baked_ = bake_nav_mesh(floor_with_wall(30, 5));
    ASSERT_TRUE(baked_) << baked_.error;
    crowd_ = std::make_unique<NavCrowd>(*baked_.mesh, 8);
  }
  // Runs until the agent arrives (or the time is up); returns the seconds it took.
  float run_until_arrived(int id, float max_seconds) {
    // Running out of time ends the loop just as arriving does, so callers check the target state
    // afterwards.
    float t = 0;
    while (t < max_seconds && crowd_->target_state(id) != CrowdTarget::Arrived) {
      crowd_->update(kDt);
      t += kDt;
    }
    return t;
  }
  // Declared before the crowd, so the mesh outlives it: members are destroyed in reverse order.
  NavBakeResult baked_;
  std::unique_ptr<NavCrowd> crowd_;
};

TEST_F(NavCrowdTest, AgentStopsWithinItsStoppingDistance) {
  for (float stopping : {0.0f, 0.5f, 2.0f}) {
    CrowdAgentParams p;
    p.stopping_distance = stopping;
    const int id = crowd_->add(Vec3(-8, 0, -8), p);
    ASSERT_GE(id, 0);
    const Vec3 goal(-8, 0, 6);
    ASSERT_TRUE(crowd_->set_target(id, goal));
    // Setting a target only queues it; the state stays Pending until an update, yet the distance
    // from z = -8 to 6 is already reported.
    EXPECT_EQ(crowd_->target_state(id), CrowdTarget::Pending);
    EXPECT_NEAR(crowd_->remaining_distance(id), 14.0f, 0.1f);
    run_until_arrived(id, 20);
    ASSERT_EQ(crowd_->target_state(id), CrowdTarget::Arrived) << "stopping " << stopping;
    const float left = crowd_->remaining_distance(id);
    // A stopping distance of 0 cannot be met exactly, so 0.01 is allowed; with 2 the agent must
    // rest between 1.75 and 2.
    EXPECT_LE(left, std::max(stopping, 0.01f)) << "stopping " << stopping;
    // It used the road: stopped near the stopping distance, not short of it by far.
    EXPECT_GT(left, stopping - 0.25f) << "stopping " << stopping;
    EXPECT_NEAR(glm::distance(crowd_->position(id), goal), left, 0.05f);
    // And it stays there.
    const Vec3 at = crowd_->position(id);
    for (int i = 0; i < 60; ++i) crowd_->update(kDt);
    EXPECT_LT(glm::distance(crowd_->position(id), at), 1e-4f) << "stopping " << stopping;
    EXPECT_EQ(crowd_->velocity(id), Vec3(0));
    crowd_->remove(id);
  }
}

TEST_F(NavCrowdTest, WalksAroundTheWall) {
  CrowdAgentParams p;
  p.stopping_distance = 0.3f;
  const int id = crowd_->add(Vec3(-6, 0, -6), p);
  ASSERT_GE(id, 0);
  ASSERT_TRUE(crowd_->set_target(id, Vec3(6, 0, -6)));
  crowd_->update(kDt);
  // The path goes round through the gap (10 < z < 15), far longer than the straight 12 m.
  EXPECT_GT(crowd_->remaining_distance(id), 30.0f);
  // Stepped by hand instead of through run_until_arrived, because the crossing of x = 0 has to be
  // caught in the very step it happens.
  float t = 0;
  Vec3 last = crowd_->position(id);
  while (t < 30 && crowd_->target_state(id) != CrowdTarget::Arrived) {
    crowd_->update(kDt);
    t += kDt;
    const Vec3 now = crowd_->position(id);
    if ((last.x < 0) != (now.x < 0)) {
      EXPECT_GT(now.z, 10.0f) << "crossed the wall at z " << now.z;
    }
    last = now;
  }
  EXPECT_EQ(crowd_->target_state(id), CrowdTarget::Arrived);
  EXPECT_LT(glm::distance(crowd_->position(id), Vec3(6, 0, -6)), 0.35f);
}

TEST_F(NavCrowdTest, HeldAgentKeepsItsTargetAndFrozenTimeMovesNothing) {
  const int id = crowd_->add(Vec3(-8, 0, -8), {});
  ASSERT_TRUE(crowd_->set_target(id, Vec3(-8, 0, 8)));
  for (int i = 0; i < 30; ++i) crowd_->update(kDt);
  const Vec3 moving = crowd_->position(id);
  EXPECT_GT(moving.z, -7.5f);

  crowd_->set_stopped(id, true);  // halts at once: no coasting
  EXPECT_EQ(crowd_->velocity(id), Vec3(0));
  for (int i = 0; i < 60; ++i) crowd_->update(kDt);
  EXPECT_EQ(crowd_->position(id), moving);
  EXPECT_TRUE(crowd_->has_target(id));

  crowd_->set_stopped(id, false);
  // The agent is released first, so only the zero time step can be what holds it still.
  for (int i = 0; i < 60; ++i) crowd_->update(0);
  EXPECT_EQ(crowd_->position(id), moving);

  run_until_arrived(id, 20);
  EXPECT_EQ(crowd_->target_state(id), CrowdTarget::Arrived);
  EXPECT_LT(glm::distance(crowd_->position(id), Vec3(-8, 0, 8)), 0.05f);
}

TEST_F(NavCrowdTest, WarpKeepsIdAndTarget) {
  const int id = crowd_->add(Vec3(-8, 0, -8), {});
  ASSERT_TRUE(crowd_->set_target(id, Vec3(-8, 0, 8)));
  ASSERT_TRUE(crowd_->warp(id, Vec3(-9, 3, 5)));  // dropped onto the floor below
  EXPECT_NEAR(crowd_->position(id).y, 0.0f, 0.25f);
  EXPECT_NEAR(crowd_->position(id).z, 5.0f, 0.01f);
  // The target is not set again: arriving from z = 5 at z = 8 shows that it survived the warp.
  run_until_arrived(id, 5);
  EXPECT_EQ(crowd_->target_state(id), CrowdTarget::Arrived);
  // A point far off the 30 m floor is refused, and the agent stays in the crowd.
  EXPECT_FALSE(crowd_->warp(id, Vec3(200, 0, 0)));
  EXPECT_TRUE(crowd_->valid(id));
}

TEST_F(NavCrowdTest, RefusesAgentsOffTheMeshOrBeyondCapacity) {
  EXPECT_EQ(crowd_->add(Vec3(100, 0, 100), {}), -1);
  // All eight places are still free, so the refused agent above used none. The next add is on the
  // floor and can fail only for lack of room.
  for (int i = 0; i < crowd_->max_agents(); ++i) EXPECT_GE(crowd_->add(Vec3(-10 + i, 0, 0), {}), 0);
  EXPECT_EQ(crowd_->add(Vec3(-10, 0, -10), {}), -1);
  EXPECT_EQ(crowd_->agent_count(), crowd_->max_agents());
  // Calls on a removed or unknown id do nothing.
  crowd_->remove(0);
  EXPECT_FALSE(crowd_->valid(0));
  EXPECT_FALSE(crowd_->set_target(0, Vec3(0)));
  EXPECT_FALSE(crowd_->set_target(99, Vec3(0)));
  // -1 is what add() returns on refusal, so it may be passed on unchecked and must be turned down
  // too.
  EXPECT_FALSE(crowd_->set_target(-1, Vec3(0)));
}

}  // namespace
}  // namespace zr

// A lost rickshaw comes back on the road by itself, and the reset control puts it at the
// fare's start; either way the level goes on.
#include <cmath>

#include "gameplay/Rescue.h"
#include "gameplay/Zorvo_GameManager.h"
#include "platform/physics/rigidbody.h"
#include "platform/roads/road_map.h"
#include "tests/handling/game_scene.h"

namespace zr::test {
namespace {

class RescueTest : public GameScene {
 protected:
  void SetUp() override {
    settings().open_in_memory();
    load_game();
    skip_opening_call();
    start_and_answer();
    rescue = engine.find<zorvo::Rescue>();
    ASSERT_NE(rescue, nullptr);
  }
  zorvo::Rescue* rescue = nullptr;
};

TEST_F(RescueTest, FallenStrayedOrTippedComesBackOnARoadWithin4Seconds) {
  const RoadGraph* roads = RoadMap::of(engine);
  ASSERT_NE(roads, nullptr);
  auto* manager = zorvo::Zorvo_GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  struct Case {
    const char* name;
    Vec3 offset;   // from where it stands
    float roll;    // degrees about its forward axis
    const char* reason;
  };
  int expected_rescues = 0;
  for (const Case& c : {Case{"below the ground", {0, -30, 0}, 0, "fell"}, Case{"far outside the city", {3000, 1, 0}, 0, "outside"},
                        Case{"lying on its side", {0, 0.6f, 0}, 90, "tipped"}}) {
    SCOPED_TRACE(c.name);
    Object* car = player();
    ASSERT_NE(car, nullptr);
    seconds(1.5);  // drives well for a moment: that spot is remembered
    const float timer_before = manager->current_level()->Timer;
    auto* body = car->get<Rigidbody>();
    body->set_kinematic(true);
    car->set_position(car->position() + c.offset);
    car->set_rotation(car->rotation() * glm::angleAxis(glm::radians(c.roll), Vec3(0, 0, 1)));
    body->set_kinematic(false);
    const Vec3 where = car->position();
    const Quat pose = car->rotation();
    double back = -1;
    for (int i = 0; i < 4 * 60 && back < 0; ++i) {
      // The low-slung rickshaw rights itself from its side: keep it there, as a wall or a
      // kerb it is wedged against would, until the rescue begins.
      if (c.roll != 0 && rescue->rescues == expected_rescues) {
        car->set_position(where);
        car->set_rotation(pose);
      }
      frames(1);
      if (rescue->rescues > expected_rescues && !rescue->busy()) back = (i + 1) / 60.0;
    }
    ++expected_rescues;
    ASSERT_GT(back, 0) << "rescued and the fade gone within 4 s";
    EXPECT_EQ(rescue->last_reason, c.reason);
    const auto on_road = roads->nearest(car->position());
    ASSERT_TRUE(on_road.has_value());
    EXPECT_LT(on_road->offset, 1.5f) << "on a lane";
    EXPECT_GT(car->up().y, 0.99f) << "upright";
    const Vec3 v = body->velocity();
    EXPECT_LT(glm::length(Vec2(v.x, v.z)), 0.3f) << "at rest: nothing of its old motion";
    seconds(1);
    EXPECT_LT(glm::length(body->velocity()), 0.3f) << "settled on its wheels";
    // The level goes on: its timer runs, nothing failed.
    seconds(0.5);
    EXPECT_TRUE(manager->TimeCount);
    EXPECT_LT(manager->current_level()->Timer, timer_before);
    EXPECT_FALSE(shown("Canvas/Fail_Pannel"));
  }
}

// Nosed into a wall with the gas held, it stays there for good: after a few seconds it is put
// back on the road. Held gas on an open street and a rickshaw standing without gas are left
// alone.
TEST_F(RescueTest, WedgedWithTheGasHeldComesBackOnTheRoad) {
  const RoadGraph* roads = RoadMap::of(engine);
  ASSERT_NE(roads, nullptr);
  Object* car = player();
  ASSERT_NE(car, nullptr);
  auto* body = car->get<Rigidbody>();

  input->key_down("Up");  // down the open street
  seconds(4);
  input->key_up("Up");
  EXPECT_EQ(rescue->rescues, 0) << "driving with the gas held is not being stuck";
  seconds(5);  // standing, no gas
  EXPECT_EQ(rescue->rescues, 0) << "standing still without the gas is not being stuck";

  // Nose to the temple gate's wall (its face at z 193), on the temple's forecourt.
  body->set_kinematic(true);
  car->set_position({0, 0.6f, 190.5f});
  car->set_rotation(Quat(1, 0, 0, 0));  // facing +z, into the wall
  body->set_kinematic(false);
  seconds(0.5);
  input->key_down("Up");
  const bool rescued = run_until([&] { return rescue->rescues > 0 && !rescue->busy(); }, 6);
  input->key_up("Up");
  ASSERT_TRUE(rescued) << "put back within 6 s of the gas going on";
  EXPECT_EQ(rescue->last_reason, "stuck");
  const auto on_road = roads->nearest(car->position());
  ASSERT_TRUE(on_road.has_value());
  EXPECT_LT(on_road->offset, 1.5f) << "on a lane";
  EXPECT_GT(glm::length(car->position() - Vec3(0, 0, 190.5f)), 3.0f) << "away from the wall";
  EXPECT_FALSE(shown("Canvas/Fail_Pannel"));
}

TEST_F(RescueTest, TheResetControlAndRPutItAtTheFaresStart) {
  ASSERT_TRUE(shown("Canvas/RescueButton")) << "shown while driving";
  Object* car = player();
  auto* manager = zorvo::Zorvo_GameManager::Instance();
  Object* spawn = manager->current_level()->vehicleSpawnPoints.at(manager->PassangerCount).get();
  ASSERT_NE(spawn, nullptr);
  input->key_down("Up");
  seconds(3);
  input->key_up("Up");
  ASSERT_GT(glm::length(car->position() - spawn->position()), 5.0f);
  tap("R");
  seconds(1);
  EXPECT_EQ(rescue->resets, 1);
  EXPECT_EQ(rescue->rescues, 0);
  EXPECT_LT(glm::length(car->position() - spawn->position()), 1.0f);
  EXPECT_TRUE(manager->TimeCount);
  // Paused, the control is gone and R does nothing.
  tap("Escape");
  ASSERT_TRUE(shown("Canvas/Pause_Pannel"));
  EXPECT_FALSE(shown("Canvas/RescueButton"));
  tap("R");
  tap("Escape");
  seconds(1);
  EXPECT_EQ(rescue->resets, 1);
}

}  // namespace
}  // namespace zr::test

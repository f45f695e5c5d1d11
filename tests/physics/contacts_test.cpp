#include <functional>

#include "tests/physics/physics_fixture.h"

namespace zr::test {
namespace {

// A static trigger zone at the origin and a kinematic mover driven through a list of
// positions, one per physics step; the log of each step is compared.
TEST_F(PhysicsScene, KinematicThroughTriggerSequences) {
  struct Case {
    const char* name;
    std::vector<float> xs;
    std::vector<std::string> expected;  // per step
  };
  const std::vector<Case> cases = {
      {"pass through",
       {-5, -0.5f, 0, 0.5f, 5},
       {"", "Zone Tenter Mover; Mover Tenter Zone; ", "Zone Tstay Mover; Mover Tstay Zone; ",
        "Zone Tstay Mover; Mover Tstay Zone; ", "Zone Texit Mover; Mover Texit Zone; "}},
      {"held inside keeps staying",
       {0, 0, 0, 0},
       {"Zone Tenter Mover; Mover Tenter Zone; ", "Zone Tstay Mover; Mover Tstay Zone; ",
        "Zone Tstay Mover; Mover Tstay Zone; ", "Zone Tstay Mover; Mover Tstay Zone; "}},
      {"in, out, in again",
       {0, 5, 0},
       {"Zone Tenter Mover; Mover Tenter Zone; ", "Zone Texit Mover; Mover Texit Zone; ",
        "Zone Tenter Mover; Mover Tenter Zone; "}},
      {"never near", {-5, 5, 10}, {"", "", ""}},
  };
  for (const auto& c : cases) {
    Object* zone = make("Zone", {0, 0, 0});
    box(zone, {2, 2, 2}, true);
    listen(zone);
    Object* mover = make("Mover", {c.xs[0], 0, 0});
    mover->add<Rigidbody>()->is_kinematic = true;
    box(mover, {1, 1, 1});
    listen(mover);
    for (size_t i = 0; i < c.xs.size(); ++i) {
      mover->set_position({c.xs[i], 0, 0});
      step();
      EXPECT_EQ(take_log(), c.expected[i]) << c.name << ", step " << i;
    }
    engine.destroy_immediate(zone);
    engine.destroy_immediate(mover);
    log.clear();
  }
}

TEST_F(PhysicsScene, DynamicBodyFallsThroughTriggerAndHitsGround) {
  Object* ground = make("Ground", {0, -0.5f, 0});
  box(ground, {20, 1, 20});
  listen(ground);
  Object* zone = make("Zone", {0, 2, 0});
  box(zone, {2, 1, 2}, true);
  listen(zone);
  Object* ball = make("Ball", {0, 5, 0});
  ball->add<Rigidbody>()->mass = 2;
  ball->add<SphereCollider>()->radius = 0.5f;
  auto* ball_log = listen(ball);
  std::string all;
  for (int i = 0; i < 150; ++i) {
    step();
    all += take_log();
  }
  // The zone sees the ball come and go; then the ball lands and stays on the ground.
  const auto enter = all.find("Zone Tenter Ball");
  const auto exit = all.find("Zone Texit Ball");
  const auto land = all.find("Ball Center Ground");
  ASSERT_NE(enter, std::string::npos) << all;
  ASSERT_NE(exit, std::string::npos) << all;
  ASSERT_NE(land, std::string::npos) << all;
  EXPECT_LT(enter, exit);
  EXPECT_LT(exit, land);
  EXPECT_NE(all.find("Ground Center Ball"), std::string::npos);
  EXPECT_EQ(all.find("Cexit"), std::string::npos) << "a resting ball must not bounce in and out";
  EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
  // The collision tells the ball about the ground: normal up, impact downwards.
  EXPECT_EQ(ball_log->last.object, ground);
  EXPECT_EQ(ball_log->last.rigidbody, nullptr);
  EXPECT_GT(ball_log->last.normal.y, 0.9f);
  EXPECT_LT(ball_log->last.relative_velocity.y, -1.0f);
}

TEST_F(PhysicsScene, DynamicBodyHitsStaticWall) {
  Object* wall = make("Wall", {0, 0, 5});
  box(wall, {4, 4, 1});
  listen(wall);
  Object* cart = make("Cart", {0, 0, 0});
  auto* rb = cart->add<Rigidbody>();
  rb->use_gravity = false;
  box(cart, {1, 1, 1});
  listen(cart);
  step();
  rb->set_velocity({0, 0, 10});
  std::string all;
  for (int i = 0; i < 40; ++i) {
    step();
    all += take_log();
  }
  EXPECT_NE(all.find("Cart Center Wall"), std::string::npos) << all;
  EXPECT_NE(all.find("Wall Center Cart"), std::string::npos) << all;
  EXPECT_LT(cart->position().z, 4.6f) << "the wall stops the cart";
}

TEST_F(PhysicsScene, EventsReachTheBodyObjectOfAChildCollider) {
  // Two colliders of one object (a child each under the body): each pair is its own contact.
  Object* zone = make("Zone", {0, 0, 0});
  box(zone, {4, 2, 2}, true);
  listen(zone);
  Object* car = make("Car", {0, 0, 0});
  car->add<Rigidbody>()->is_kinematic = true;
  listen(car);
  Object* front = make("Front", {1, 0, 0}, car);
  box(front, {1, 1, 1});
  listen(front);
  Object* back = make("Back", {-1, 0, 0}, car);
  box(back, {1, 1, 1});
  step();
  EXPECT_EQ(take_log(),
            "Zone Tenter Front; Front Tenter Zone; Car Tenter Zone; Zone Tenter Back; Car Tenter Zone; ");
  // Moving the car so only the back box stays inside ends the front pair only.
  car->set_position({2.6f, 0, 0});
  step();
  EXPECT_EQ(take_log(), "Zone Tstay Back; Car Tstay Zone; Zone Texit Front; Front Texit Zone; Car Texit Zone; ");
}

TEST_F(PhysicsScene, TriggerCarriedByBodyMeetsStaticTrigger) {
  // A kinematic body's own trigger (a door zone) inside a static trigger, and a character
  // capsule walking into the carried trigger.
  Object* zone = make("Zone", {0, 0, 0});
  box(zone, {4, 4, 4}, true);
  listen(zone);
  Object* car = make("Car", {0, 0, 0});
  car->add<Rigidbody>()->is_kinematic = true;
  Object* door = make("Door", {0, 0, 0}, car);
  box(door, {1, 1, 1}, true);
  listen(door);
  step();
  EXPECT_EQ(take_log(), "Zone Tenter Door; Door Tenter Zone; ");
  step();
  EXPECT_EQ(take_log(), "Zone Tstay Door; Door Tstay Zone; ");
}

TEST_F(PhysicsScene, DeactivationAndDestructionMidContact) {
  struct Case {
    const char* name;
    std::function<void(Object* zone, Object* mover)> act;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"mover deactivated", [](Object*, Object* m) { m->set_active(false); }, "Zone Texit Mover; "},
      {"zone deactivated", [](Object* z, Object*) { z->set_active(false); }, "Mover Texit Zone; "},
      {"mover collider disabled", [](Object*, Object* m) { m->get<BoxCollider>()->set_enabled(false); },
       "Zone Texit Mover; "},
      {"mover destroyed", [this](Object*, Object* m) { engine.destroy_immediate(m); }, "Zone Texit Mover; "},
      {"zone destroyed at end of frame", [this](Object* z, Object*) { engine.destroy(z); }, "Mover Texit Zone; "},
  };
  for (const auto& c : cases) {
    Handle<Object> zone = make("Zone", {0, 0, 0});
    box(zone.get(), {2, 2, 2}, true);
    listen(zone.get());
    Handle<Object> mover = make("Mover", {0, 0, 0});
    mover->add<Rigidbody>()->is_kinematic = true;
    box(mover.get(), {1, 1, 1});
    listen(mover.get());
    step(2);
    log.clear();
    c.act(zone.get(), mover.get());
    engine.frame_seconds(0);  // end of frame: deferred destruction happens
    EXPECT_EQ(take_log(), c.expected) << c.name;
    step(2);
    EXPECT_EQ(take_log(), "") << c.name << ": nothing after the exit";
    EXPECT_EQ(PhysicsWorld::of(engine).contact_pairs(), 0u) << c.name;
    // Reactivating starts a fresh contact.
    if (zone && mover && !zone->active_self()) {
      zone->set_active(true);
      step();
      // The zone joined the world again after the mover, so the mover hears first now.
      EXPECT_EQ(take_log(), "Mover Tenter Zone; Zone Tenter Mover; ") << c.name;
    }
    if (zone) engine.destroy_immediate(zone.get());
    if (mover) engine.destroy_immediate(mover.get());
    log.clear();
  }
}

// A component that deactivates its own object when something enters (a pickup).
class VanishOnEnter final : public Component {
 public:
  ZR_COMPONENT(VanishOnEnter);
  void on_trigger_enter(Collider&) override { object().set_active(false); }
};

TEST_F(PhysicsScene, TriggerThatDeactivatesItselfInsideItsEntry) {
  Object* coin = make("Coin", {0, 0, 0});
  box(coin, {1, 1, 1}, true);
  coin->add<VanishOnEnter>();
  listen(coin);
  Object* mover = make("Mover", {0, 0, 0});
  mover->add<Rigidbody>()->is_kinematic = true;
  box(mover, {1, 1, 1});
  listen(mover);
  step();
  // The coin's log sits after VanishOnEnter, so it is already inactive and hears nothing;
  // the mover still hears the entry it was due (a pickup must reach the vehicle), then the exit.
  EXPECT_EQ(take_log(), "Mover Tenter Coin; Mover Texit Coin; ");
  step();
  EXPECT_EQ(take_log(), "");
}

TEST_F(PhysicsScene, StaticTriggersDoNotMeetStaticColliders) {
  Object* zone = make("Zone", {0, 0, 0});
  box(zone, {2, 2, 2}, true);
  listen(zone);
  Object* wall = make("Wall", {0, 0, 0});
  box(wall, {1, 1, 1});
  listen(wall);
  step(3);
  EXPECT_EQ(take_log(), "");
  // A moved static collider is followed, so a raycast sees it where it now stands.
  wall->set_position({0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::of(engine).raycast({0, 0, 0}, {0, 0, 1}, 50, &hit));
  EXPECT_EQ(hit.object, wall);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
  // Triggers are skipped unless asked for.
  ASSERT_TRUE(PhysicsWorld::of(engine).raycast({0, 0, -5}, {0, 0, 1}, 50, &hit, true));
  EXPECT_EQ(hit.object, zone);
  ASSERT_TRUE(PhysicsWorld::of(engine).raycast({0, 0, -5}, {0, 0, 1}, 50, &hit, false));
  EXPECT_EQ(hit.object, wall);
}

}  // namespace
}  // namespace zr::test

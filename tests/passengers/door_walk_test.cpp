// The doors are triggers on kinematic bodies of their own riding on the rickshaw, as in
// the game's vehicle templates.
// Door-side walkers: both walk while the shared flag is up, the first door contact stops
// them all, the walker climbs in through that door and half a second later hands the
// rickshaw back to the player.
#include <algorithm>

#include "passengers/startrun.h"
#include "platform/physics/rigidbody.h"
#include "tests/passengers/passenger_fixture.h"

namespace zorvo::test {
namespace {

// Notes the walker's animator state on every physics step, after the walker's own step.
class StateProbe : public zr::Component {
 public:
  ZR_COMPONENT(StateProbe);
  std::string seen;
  void fixed_update() override {
    if (auto* a = object().get<zr::Animator>()) seen = a->current_state();
  }
};

std::string door_scene(float walker_x) {
  return R"json({"objects": [
  {"name": "Rickshaw", "tag": "Player",
   "components": [
     {"type": "Rigidbody", "fields": {"mass": 800, "use_gravity": false, "is_kinematic": true}},
     {"type": "VehicleController"},
     {"type": "MovePosition"}],
   "children": [
     {"name": "LeftDoor", "tag": "LeftDoor", "position": [-0.9, 2.3, 0], "components": [
       {"type": "Rigidbody", "fields": {"is_kinematic": true, "use_gravity": false}},
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [0.3, 1.8, 1.2], "center": [0, -1.4, 0]}}]},
     {"name": "RightDoor", "tag": "RightDoor", "position": [0.9, 2.3, 0], "components": [
       {"type": "Rigidbody", "fields": {"is_kinematic": true, "use_gravity": false}},
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [0.3, 1.8, 1.2], "center": [0, -1.4, 0]}}]}]},
  {"name": "Puddle", "tag": "Sit", "position": [)json" +
         std::to_string(walker_x * 2 / 3) + R"json(, 0.9, 0],
   "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [0.5, 1.8, 2]}}]},
  {"name": "CameraRig", "components": [{"type": "FollowCamera", "fields": {"target": "Rickshaw"}}]},
  {"name": "Marker", "components": [{"type": "ParkingTrigger", "fields": {"Passenger": "WalkerA", "Car": "CameraRig"}}]},
  {"name": "InfoPanel", "active": false},
  {"name": "WalkerA", "position": [)json" +
         std::to_string(walker_x) + R"json(, 0, 0],
   "components": [
     {"type": "Animator", "fields": {"controller": "animators/door_passenger.json"}},
     {"type": "CharacterCollider"},
     {"type": "startrun", "fields": {"startpoint": "WalkerA", "speed": 2, "walkrun": true,
       "parkingtrigger": "Marker", "Passengerinfopanel": "InfoPanel"}},
     {"type": "StateProbe"}]},
  {"name": "WalkerB", "position": [-9, 0, 0.2],
   "components": [
     {"type": "Animator", "fields": {"controller": "animators/door_passenger.json"}},
     {"type": "CharacterCollider"},
     {"type": "startrun", "fields": {"startpoint": "WalkerB", "speed": 2, "walkrun": false}}]}
]})json";
}

struct DoorCase {
  float walker_x;
  const char* entry_state;
};

class DoorWalk : public GameTest, public ::testing::WithParamInterface<DoorCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    zr::Registry::global().add<StateProbe>();
    load(door_scene(GetParam().walker_x));
    // Parked a little further on than where it was built: the doors ride along.
    at("Rickshaw")->set_position(zr::Vec3(0, 0, 1.5f));
    a = at("WalkerA");
    b = at("WalkerB");
  }
  zr::Handle<zr::Object> a, b;
};

TEST_P(DoorWalk, FirstDoorContactStopsEveryWalker) {
  EXPECT_FALSE(startrun::walking);
  engine.frame_seconds(kFrame);
  EXPECT_TRUE(startrun::walking) << "a walker with walkrun raises the shared flag";
  auto* run_a = a->get<startrun>();
  EXPECT_EQ(run_a->target.get(), at("Rickshaw"));
  EXPECT_EQ(run_a->Rickshaw.get(), at("Rickshaw"));

  const zr::Vec3 b0 = b->position();
  seconds(0.2);
  EXPECT_GT(glm::distance(b->position(), b0), 0.5f) << "walkrun false still walks while the flag is up";
  EXPECT_EQ(a->get<StateProbe>()->seen, "Walk") << "the walk is played on every step";
  // Each step covers the same share of what is left (speed 2 per second, 0.02 s steps).
  const zr::Vec3 marker = at("Rickshaw")->position();
  const float left = glm::distance(b->position(), marker);
  engine.frame_seconds(kFrame);
  EXPECT_NEAR(glm::distance(b->position(), marker), left * (1 - 2 * 0.02f), 1e-3f);

  ASSERT_TRUE(run_until([&] { return animator_of(a.get())->current_state() == GetParam().entry_state; }, 4.0))
      << "never reached the door";
  const double contact = now();
  EXPECT_FALSE(startrun::walking);
  EXPECT_FALSE(run_a->walkrun);
  EXPECT_EQ(a->parent(), at("Rickshaw"));
  const zr::Vec3 a_stop = a->position(), b_stop = b->position();
  EXPECT_GT(glm::distance(b_stop, marker), 1.5f) << "the second walker had not reached a door";

  run_to(contact + 0.45);
  EXPECT_EQ(a->position(), a_stop);
  EXPECT_EQ(b->position(), b_stop);
  EXPECT_FALSE(at("InfoPanel")->active_self());
  EXPECT_TRUE(a->active_self());
  EXPECT_TRUE(at("Rickshaw")->get<zr::Rigidbody>()->is_kinematic);

  run_to(contact + 0.55);
  EXPECT_TRUE(at("InfoPanel")->active_self());
  EXPECT_FALSE(a->active_self()) << "the marker puts the walker away";
  EXPECT_FALSE(at("Rickshaw")->get<zr::Rigidbody>()->is_kinematic) << "the rickshaw is given back";
}

INSTANTIATE_TEST_SUITE_P(Doors, DoorWalk,
                         ::testing::Values(DoorCase{-6, "EnterRickshawL"}, DoorCase{6, "EnterRickshawR"}),
                         [](const auto& info) { return info.param.walker_x < 0 ? "Left" : "Right"; });

// What the player sees between physics steps: at 60 frames a second some frames have no
// step at all, and the animator runs after every frame. The walker must stay in its walk
// and stride on, not drop back to the idle pose or restart the stride every step.
TEST_F(GameTest, WalkerStridesInTheWalkUntilTheDoor) {
  zr::Registry::global().add<StateProbe>();
  load(door_scene(-6));
  zr::Object* walker = at("WalkerA");
  zr::Animator* anim = animator_of(walker);
  ASSERT_TRUE(run_until([&] { return anim->current_state() == "Walk"; }, 0.1)) << "the first step starts the walk";
  float furthest = 0;
  int frames = 0;
  while (frames < 240) {
    engine.frame_seconds(1.0 / 60);
    if (!startrun::walking) break;  // at the door
    ++frames;
    EXPECT_EQ(anim->current_state(), "Walk") << "frame " << frames;
    furthest = std::max(furthest, anim->state_time());
  }
  EXPECT_GT(frames, 30) << "walked for a while before the door";
  EXPECT_GT(furthest, 0.4f) << "the stride runs on instead of restarting every step";
}

TEST_F(GameTest, WalkersStandStillWhileNoWalkerRaisesTheFlag) {
  zr::Registry::global().add<StateProbe>();
  load(door_scene(-6));
  at("WalkerA")->get<startrun>()->walkrun = false;
  const zr::Vec3 a0 = at("WalkerA")->position();
  seconds(1);
  EXPECT_FALSE(startrun::walking);
  EXPECT_EQ(at("WalkerA")->position(), a0);
}

}  // namespace
}  // namespace zorvo::test

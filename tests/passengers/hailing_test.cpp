// A waiting passenger on its own, with a seat point moved about by hand: hailing by
// distance, the hail sound re-armed on leaving, the Moveradius gate and the strict
// arrival test, on a baked navmesh.
#include "passengers/PassangerController.h"
#include "platform/nav/nav_agent.h"
#include "tests/passengers/passenger_fixture.h"

namespace zorvo::test {
namespace {

const char* kPassengerScene = R"json({"objects": [
  {"name": "Floor", "components": [{"type": "NavWalkable", "fields": {"size": [60, 0, 60]}}]},
  {"name": "Seat", "position": [0, 0, 30]},
  {"name": "Passenger",
   "components": [
     {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
     {"type": "NavAgent", "fields": {"stopping_distance": 2}},
     {"type": "AudioSource", "fields": {"play_on_awake": false}},
     {"type": "PassangerController", "fields": {"lookradius": 12, "Moveradius": 8, "Calltaxi": "synth/hail",
       "target": "Seat", "audiosource": "Passenger", "canvas": "Passenger/Canvas"}}],
   "children": [{"name": "Canvas"}]}
]})json";

class PassengerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    load(kPassengerScene);
    seat = at("Seat");
    figure = at("Passenger");
    pc = figure->get<PassangerController>();
    anim = figure->get<zr::Animator>();
    audio = figure->get<zr::AudioSource>();
    agent = figure->get<zr::NavAgent>();
    engine.frame_seconds(kFrame);
    home = figure->position();
  }
  // Puts the seat point `d` metres from the passenger, along +z, and runs one frame.
  void seat_at(float d) {
    seat->set_position(home + zr::Vec3(0, 0, d));
    engine.frame_seconds(kFrame);
  }
  bool hailing() const { return anim->get_bool("HandCall"); }

  zr::Object* seat = nullptr;
  zr::Object* figure = nullptr;
  PassangerController* pc = nullptr;
  zr::Animator* anim = nullptr;
  zr::AudioSource* audio = nullptr;
  zr::NavAgent* agent = nullptr;
  zr::Vec3 home{0};
};

TEST_F(PassengerTest, HailsWithinTheRadiusAndPlaysTheSoundOncePerApproach) {
  EXPECT_FALSE(hailing());
  EXPECT_EQ(audio->one_shots_playing(), 0u);

  seat_at(12);  // exactly at the radius counts as near
  EXPECT_TRUE(hailing());
  EXPECT_EQ(audio->one_shots_playing(), 1u);
  EXPECT_FLOAT_EQ(pc->distance, 12);

  // Staying near: the hail is not repeated once it has finished.
  seconds(audio->clip_length() + 3.0);
  EXPECT_TRUE(hailing());
  EXPECT_EQ(audio->one_shots_playing(), 0u);
  seat_at(5);
  EXPECT_EQ(audio->one_shots_playing(), 0u);

  seat_at(12.5f);  // leaving clears the wave and re-arms the sound
  EXPECT_FALSE(hailing());
  EXPECT_TRUE(pc->hail_armed());

  seat_at(10);
  EXPECT_TRUE(hailing());
  EXPECT_EQ(audio->one_shots_playing(), 1u);
  EXPECT_FALSE(pc->hail_armed());
  EXPECT_EQ(figure->position(), home) << "an unpicked passenger does not walk";
}

TEST_F(PassengerTest, PickedPassengerWaitsUntilTheSeatIsWithinMoveradius) {
  pc->PickBool = true;
  seat_at(11);  // near enough to hail, too far to walk
  seconds(2);
  EXPECT_TRUE(hailing());
  EXPECT_FLOAT_EQ(anim->get_float("Vertical"), 0);
  EXPECT_LT(glm::distance(figure->position(), home), 0.01f);

  seat_at(7);
  EXPECT_FALSE(hailing());
  EXPECT_FLOAT_EQ(anim->get_float("Vertical"), 0.2f);
  ASSERT_TRUE(run_until([&] { return anim->get_bool("SitCar"); }, 6.0)) << "never arrived";
  EXPECT_FALSE(pc->PickBool);
  EXPECT_LT(pc->distance, agent->stopping_distance);
  EXPECT_GT(glm::distance(figure->position(), home), 4.5f) << "walked on the navmesh";
  EXPECT_FALSE(at("Passenger/Canvas")->active_self());

  // Seated: the walk no longer follows the seat point.
  const zr::Vec3 dest = agent->destination();
  seat->set_position(seat->position() + zr::Vec3(1, 0, 0));
  seconds(0.5);
  EXPECT_EQ(agent->destination(), dest);
}

// The agent is switched off so the passenger stands exactly where it is put.
struct ArrivalCase {
  float distance;
  bool seated;
};

class StrictArrival : public PassengerTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(StrictArrival, SeatsOnlyStrictlyInsideTheStoppingDistance) {
  agent->set_enabled(false);
  pc->PickBool = true;
  seat->set_rotation(zr::euler_degrees(zr::Vec3(0, 90, 0)));
  seat_at(GetParam().distance);
  EXPECT_EQ(anim->get_bool("SitCar"), GetParam().seated);
  EXPECT_EQ(pc->PickBool, !GetParam().seated);
  if (GetParam().seated) {
    EXPECT_LT(glm::length(zr::to_euler_degrees(figure->rotation()) - zr::Vec3(0, 90, 0)), 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, StrictArrival,
                         ::testing::Values(ArrivalCase{2.0f, false}, ArrivalCase{1.999f, true}, ArrivalCase{2.001f, false},
                                           ArrivalCase{0.0f, true}));

TEST_F(PassengerTest, ChildPointBeforeArrivalParentsWhereItStands) {
  pc->PickBool = true;
  seat_at(7);
  engine.frame_seconds(kFrame);
  const zr::Vec3 before = figure->position();
  pc->ChildPoint();
  EXPECT_EQ(figure->parent(), seat);
  EXPECT_LT(glm::distance(figure->position(), before), 1e-4f);
  EXPECT_FALSE(anim->get_bool("SitCar"));
  ASSERT_TRUE(run_until([&] { return anim->get_bool("SitCar"); }, 1.9)) << "sits once it arrives";
}

// facetarget eases towards the seat about the vertical only, by frame time x 5 of the
// way; a long frame gets there and stops, it never swings past the seat.
struct FaceCase {
  double frame;
  float share;  // of the 90 degree turn done by one call
};

class FaceTarget : public PassengerTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceTarget, TurnsTowardsTheSeatAboutTheVertical) {
  seat->set_position(home + zr::Vec3(15, 4, 0));  // to the right and up; out of hailing reach
  engine.frame_seconds(GetParam().frame);
  ASSERT_FLOAT_EQ(engine.delta_time(), static_cast<float>(GetParam().frame));
  pc->facetarget();
  const zr::Vec3 e = zr::to_euler_degrees(figure->rotation());
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  EXPECT_NEAR(e.y, 90 * GetParam().share, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Frames, FaceTarget,
                         ::testing::Values(FaceCase{0.02, 0.1f}, FaceCase{0.1, 0.5f}, FaceCase{0.2, 1.0f},
                                           FaceCase{0.3, 1.0f}));

}  // namespace
}  // namespace zorvo::test

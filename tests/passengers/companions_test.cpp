// The small boarding companions: the seat trigger and seat snap of the scene-called
// handler, the seating step and the door sounds.
#include "gameplay/fare_session.h"
#include "passengers/PassangerController.h"
#include "passengers/PassangerHandler.h"
#include "passengers/door_sound.h"
#include "passengers/move_towards.h"
#include "tests/passengers/fare_scene.h"
#include "tests/passengers/passenger_fixture.h"

namespace zorvo::test {
namespace {

const char* kSeatScene = R"json({"objects": [
  {"name": "Bench", "tag": "Sit", "position": [0, 0.9, 5],
   "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [1, 1.8, 1]}}]},
  {"name": "Kerb", "position": [0, 0.9, -5],
   "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [1, 1.8, 1]}}]},
  {"name": "Rider", "components": [
     {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
     {"type": "CharacterCollider"},
     {"type": "PassangerHandler"}]}
]})json";

TEST_F(GameTest, HandlerSitsOnlyOnTouchingTheSitTrigger) {
  load(kSeatScene);
  zr::Object* rider = at("Rider");
  auto* anim = rider->get<zr::Animator>();
  seconds(0.1);
  rider->set_position(zr::Vec3(0, 0, -5));  // an untagged trigger
  // Contacts are found while the simulation runs, so moving the rider is not enough: time has to
  // pass before the flag is read.
  seconds(0.1);
  // Checked before the bench is touched, so that a true flag further down can only come from the
  // tagged trigger.
  EXPECT_FALSE(anim->get_bool("SitCar"));
  rider->set_position(zr::Vec3(0, 0, 5));
  seconds(0.1);
  EXPECT_TRUE(anim->get_bool("SitCar"));
}

TEST_F(GameTest, HandlerChildPointSnapsOntoThePlayersSeat) {
  zr::settings().write_int("Mode", 0);
  load(kFareScene);
  engine.frame_seconds(kFrame);
  zr::Object* seat = engine.find_with_tag("Player")->find("SitPoint");
  zr::Handle<zr::Object> helper = at("Helper");
  // Starts well away from the seat, so the distance check below proves a real move.
  helper->set_position(zr::Vec3(7, 0, 7));
  helper->get<PassangerHandler>()->ChildPoint();
  // The parent alone would not prove the snap: a helper attached with its old offset would pass
  // here and fail the distance check.
  EXPECT_EQ(helper->parent(), seat);
  EXPECT_LT(glm::distance(helper->position(), seat->position()), 1e-5f);
  EXPECT_LT(zr::angle_degrees(helper->forward(), seat->forward()), 0.01f);
}

// No frame runs between the calls and the reads, so each operation must write its animator
// parameter at once. TestingBool drives the same "SitCar" flag that the seat trigger raises.
TEST_F(GameTest, HandlerOperationsSetTheirParameters) {
  load(kSeatScene);
  engine.frame_seconds(kFrame);
  auto* handler = at("Rider")->get<PassangerHandler>();
  handler->Move(2);
  handler->Testingstates(0.7f);
  handler->TestingBool(true);
  auto* anim = at("Rider")->get<zr::Animator>();
  EXPECT_EQ(anim->get_integer("state"), 2);
  EXPECT_FLOAT_EQ(anim->get_float("Vertical"), 0.7f);
  EXPECT_TRUE(anim->get_bool("SitCar"));
}

// A start position and where exactly one sitInCar call must leave the walker, with the seat at the
// origin.
struct StepCase {
  zr::Vec3 from;
  zr::Vec3 expected;
};

class SeatingStep : public GameTest, public ::testing::WithParamInterface<StepCase> {};

// At most half a unit towards the seat per call, never past it.
TEST_P(SeatingStep, MovesAtMostHalfAUnit) {
  zr::Object* seat = engine.create_object("Seat");
  seat->set_position(zr::Vec3(0, 0, 0));
  zr::Object* walker = engine.create_object("Walker");
  walker->set_position(GetParam().from);
  auto* step = walker->add<move_towards>();
  step->target = seat;
  step->sitInCar();
  EXPECT_LT(glm::distance(walker->position(), GetParam().expected), 1e-5f);
  // Only the start at z = 2 is still short of the seat after its step. The other two end on it,
  // where no direction towards the seat is left to compare.
  if (GetParam().from.z > 0.5f) {
    EXPECT_LT(zr::angle_degrees(walker->forward(), zr::Vec3(0, 0, -1)), 0.01f) << "faces the seat";
  }
}

// From 2 a full step leaves 1.5; from 0.3 the step is cut short at 0 instead of overshooting to
// -0.2; 0.5 is the boundary, where a full step lands exactly on the seat.
INSTANTIATE_TEST_SUITE_P(Distances, SeatingStep,
                         ::testing::Values(StepCase{{0, 0, 2}, {0, 0, 1.5f}}, StepCase{{0, 0, 0.3f}, {0, 0, 0}},
                                           StepCase{{0, 0, 0.5f}, {0, 0, 0}}));

TEST_F(GameTest, DoorSoundsOpenAndClose) {
  zr::Object* door = engine.create_object("Door");
  auto* src = door->add<zr::AudioSource>();
  src->play_on_awake = false;
  // The source starts disabled, so finding it enabled later shows that door_open did it.
  src->set_enabled(false);
  zr::Object* closing = engine.create_object("Closing");
  closing->set_active(false);
  auto* sounds = door->add<door_sound>();
  sounds->closedoor = closing;
  sounds->door_open();
  EXPECT_TRUE(src->enabled());
  // Opening must leave the closing object alone; only door_close activates it.
  EXPECT_FALSE(closing->active_self());
  sounds->door_close();
  EXPECT_TRUE(closing->active_self());
}

// A free-mode passenger comes back when the ring of fares wraps; its start has run long
// ago, yet the taxi handler seats "the current passenger" through the fare session.
TEST_F(GameTest, ReactivatedPassengerBecomesTheCurrentOne) {
  // Second starts inactive, leaving First as the only passenger that can become current in the
  // first frame.
  load(R"json({"objects": [
    {"name": "First", "components": [{"type": "PassangerController"}]},
    {"name": "Second", "active": false, "components": [{"type": "PassangerController"}]}]})json");
  engine.frame_seconds(kFrame);
  zr::Object* first = at("First");
  zr::Object* second = at("Second");
  EXPECT_EQ(FareSession::of(engine).passenger(), first->get<PassangerController>());
  first->set_active(false);
  second->set_active(true);
  engine.frame_seconds(kFrame);
  EXPECT_EQ(FareSession::of(engine).passenger(), second->get<PassangerController>());
  second->set_active(false);
  // The decisive step: First was already started in the first frame, so a passenger that
  // registered only in its start would leave Second as the current one here. Second's activation
  // above could not show this, being its first.
  first->set_active(true);
  engine.frame_seconds(kFrame);
  EXPECT_EQ(FareSession::of(engine).passenger(), first->get<PassangerController>());
}

}  // namespace
}  // namespace zorvo::test

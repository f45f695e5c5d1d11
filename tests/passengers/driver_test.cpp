// The walking driver takes a call: on the phone and halted for 10 s, then walking on.
#include "passengers/Drivercontroller.h"
#include "platform/nav/waypoint_mover.h"
#include "tests/passengers/passenger_fixture.h"

namespace zorvo::test {
namespace {

// The driver has no position of its own, and W0 lies 15 m from the origin. At 1.5 m/s that first
// leg takes about 10 s, so the one second of walking before the call leaves the driver well short
// of a waypoint.
const char* kDriverScene = R"json({"objects": [
  {"name": "Floor", "components": [{"type": "NavWalkable", "fields": {"size": [60, 0, 60]}}]},
  {"name": "W0", "position": [15, 0, 0]}, {"name": "W1", "position": [15, 0, 15]}, {"name": "W2", "position": [0, 0, 15]},
  {"name": "Driver",
   "components": [
     {"type": "Animator", "fields": {"controller": "animators/driver.json"}},
     {"type": "NavAgent", "fields": {"speed": 1.5}},
     {"type": "WaypointMover", "fields": {"waypoints": ["W0", "W1", "W2"], "loop": true}},
     {"type": "Drivercontroller"}]}
]})json";

// A second call while the first is running does not move the first one's hang-up.
class DriverCall : public GameTest, public ::testing::WithParamInterface<double> {};

TEST_P(DriverCall, StateGoesBackToOneTenSecondsAfterTheCall) {
  load(kDriverScene);
  seconds(1);
  zr::Object* driver = at("Driver");
  ASSERT_EQ(Drivercontroller::instance.get(), driver->get<Drivercontroller>());
  auto* anim = driver->get<zr::Animator>();
  auto* mover = driver->get<zr::WaypointMover>();

  const double t0 = now();
  Drivercontroller::instance->waitforcall();
  // No frame runs between the call and these two checks, so waitforcall has to set the state and
  // halt the mover before it returns.
  EXPECT_EQ(anim->get_integer("state"), 5);
  EXPECT_TRUE(mover->waiting());
  // 0 means a single call; 4 rings again 4 s into the first. If that second call restarted the
  // wait, the state would still be 5 at t0 + 10.05 and the last state check would fail.
  if (GetParam() > 0) {
    run_to(t0 + GetParam());
    Drivercontroller::instance->waitforcall();
  }
  // Taken after the optional second call, so the standstill is measured from t0 in the single case
  // and from about t0 + 4 in the repeated one.
  const zr::Vec3 held = driver->position();
  // The checks at 9.95 and 10.05 bracket the hang-up at 10 s. A frame lasts 0.02 s, so each side
  // has a margin of two and a half frames.
  run_to(t0 + 9.95);
  EXPECT_EQ(anim->get_integer("state"), 5);
  EXPECT_LT(glm::distance(driver->position(), held), 0.05f) << "stands still on the phone";
  run_to(t0 + 10.05);
  EXPECT_EQ(anim->get_integer("state"), 1);
  // Only the single call goes on to check the walk. One second at 1.5 m/s is up to 1.5 m, which
  // leaves room above the 0.5 m limit for the driver to get moving.
  if (GetParam() == 0) {
    seconds(1);
    EXPECT_GT(glm::distance(driver->position(), held), 0.5f) << "walks on";
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, DriverCall, ::testing::Values(0.0, 4.0));

// 4 is neither of the states the call test expects, 5 and 1, so a match shows that the argument
// itself reached the Animator.
TEST_F(GameTest, AnimworkSetsTheDriversState) {
  load(kDriverScene);
  engine.frame_seconds(kFrame);
  at("Driver")->get<Drivercontroller>()->Animwork(4);
  EXPECT_EQ(at("Driver")->get<zr::Animator>()->get_integer("state"), 4);
}

}  // namespace
}  // namespace zorvo::test

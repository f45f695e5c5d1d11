// The call panel, the cut-scene passenger and camera switch, and the waypoint cues the
// actors are driven by.
#include "passengers/PassangerCutScene.h"
#include "passengers/callpannel.h"
#include "passengers/cameraCutscene.h"
#include "platform/nav/waypoint_mover.h"
#include "tests/passengers/passenger_fixture.h"

namespace zorvo::test {
namespace {

// The outer list in "reached" runs parallel to the waypoints: arriving at W0 calls HandCall and
// arriving at W1 calls Sitting, both on the walker itself. The panel, its lines, A and B start
// inactive so that the tests can watch them being switched on.
const char* kActorScene = R"json({"objects": [
  {"name": "Floor", "components": [{"type": "NavWalkable", "fields": {"size": [60, 0, 60]}}]},
  {"name": "W0", "position": [8, 0, 0]}, {"name": "W1", "position": [8, 0, 8]},
  {"name": "Panel", "active": false, "components": [{"type": "callpannel", "fields": {"texts": ["Panel/Line0", "Panel/Line1"]}}],
   "children": [{"name": "Line0", "active": false}, {"name": "Line1", "active": false}]},
  {"name": "Walker",
   "components": [
     {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
     {"type": "NavAgent", "fields": {"speed": 2}},
     {"type": "WaypointMover", "fields": {"waypoints": ["W0", "W1"], "auto_start": false,
        "reached": [[{"target": "Walker", "component": "PassangerCutScene", "op": "HandCall", "arg": true}],
                    [{"target": "Walker", "component": "PassangerCutScene", "op": "Sitting", "arg": true}]]}},
     {"type": "PassangerCutScene"}]},
  {"name": "A", "active": false}, {"name": "B", "active": false},
  {"name": "Rig", "components": [
     {"type": "Animator", "fields": {"controller": "animators/cutscene_camera.json", "apply_pose": false}},
     {"type": "cameraCutscene", "fields": {"anim": "Rig"}}]}
]})json";

class Actors : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    load(kActorScene);
    // One frame lets the components start before a test calls into them.
    engine.frame_seconds(kFrame);
  }
  // This reads the object's own flag, not its parents', so a line inside a closed panel can still
  // count as on.
  bool on(const char* path) { return at(path)->active_self(); }
  PassangerCutScene* walker() { return at("Walker")->get<PassangerCutScene>(); }
  zr::Animator* walker_anim() { return animator_of(at("Walker")); }
};

TEST_F(Actors, CallPanelShowsItsLinesInTurnAndCloses) {
  at("Panel")->set_active(true);
  const double t0 = now();
  at("Panel")->get<callpannel>()->Calling();
  EXPECT_TRUE(on("Panel/Line0"));
  EXPECT_FALSE(on("Panel/Line1"));
  // The checks sit 0.05 s either side of each event: the second line comes on 3 s after the call
  // and the panel closes after 10 s.
  run_to(t0 + 2.95);
  EXPECT_FALSE(on("Panel/Line1"));
  run_to(t0 + 3.05);
  EXPECT_TRUE(on("Panel/Line1"));
  run_to(t0 + 9.95);
  EXPECT_TRUE(on("Panel"));
  run_to(t0 + 10.05);
  EXPECT_FALSE(on("Panel"));
  EXPECT_TRUE(on("Panel/Line0")) << "the lines stay on inside the closed panel";
  EXPECT_TRUE(on("Panel/Line1"));
}

TEST_F(Actors, CallPanelWaitsStandStillWhileTheGameIsFrozen) {
  at("Panel")->set_active(true);
  at("Panel")->get<callpannel>()->Calling();
  engine.set_time_scale(0);
  // Twice the 10 s the panel normally stays open, so a wait that ignored the time scale would show
  // up.
  seconds(20);
  EXPECT_TRUE(on("Panel"));
  EXPECT_FALSE(on("Panel/Line1"));
}

TEST_F(Actors, SecondCallingClosesThePanelWithTheFirst) {
  at("Panel")->set_active(true);
  const double t0 = now();
  auto* panel = at("Panel")->get<callpannel>();
  panel->Calling();
  run_to(t0 + 4);
  // This second routine would close the panel at 14 s, but the first one closes it at 10 s.
  panel->Calling();
  run_to(t0 + 10.05);
  EXPECT_FALSE(on("Panel"));
  at("Panel")->set_active(true);
  // This runs to about 20 s, past the 14 s at which the second routine would have closed the
  // reopened panel had it survived.
  seconds(10);
  EXPECT_TRUE(on("Panel")) << "the second routine ended with the deactivation";
}

TEST_F(Actors, ActiveObjectTwiceWithinFiveSecondsActivatesOnlyTheLater) {
  const double t0 = now();
  walker()->ActiveObject(at("A"));
  run_to(t0 + 2);
  // The second call replaces the object but not the first call's timer: B comes on at 5 s, not at
  // 7 s, because the first wait ends then and finds B as the object to activate.
  walker()->ActiveObject(at("B"));
  run_to(t0 + 4.95);
  EXPECT_FALSE(on("B"));
  run_to(t0 + 5.05);
  EXPECT_TRUE(on("B"));
  EXPECT_FALSE(on("A"));
  // The second call's own wait ends at 7 s, so by now both have run out and A has still not been
  // activated.
  run_to(t0 + 8);
  EXPECT_FALSE(on("A"));
}

// The time is how long the animation is held; the flag says whether the mover, released after a
// fixed 5 s, is already walking by then.
struct HoldCase {
  float time;
  bool moving_when_vertical_returns;
};

class WaitAnim : public Actors, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(WaitAnim, HoldsTheWalkFiveSecondsAndTheAnimationForTime) {
  auto* mover = at("Walker")->get<zr::WaypointMover>();
  mover->start_move();
  // Starting from zero makes the later return to 0.2 visible as a change.
  walker()->Vertical(0);
  const double t0 = now();
  walker()->waitAnim(GetParam().time);
  EXPECT_TRUE(mover->waiting());
  run_to(t0 + GetParam().time - 0.05);
  EXPECT_EQ(walker_anim()->get_float("Vertical"), 0.0f);
  run_to(t0 + GetParam().time + 0.05);
  EXPECT_FLOAT_EQ(walker_anim()->get_float("Vertical"), 0.2f);
  // With a time of 2 the animation is back at 2 s while the mover waits on until 5 s; with 7 the
  // mover has been free for 2 s already.
  EXPECT_EQ(!mover->waiting(), GetParam().moving_when_vertical_returns);
  run_to(t0 + 5.05);
  EXPECT_FALSE(mover->waiting()) << "the mover moves on after 5 s";
}

// The two values lie on either side of the 5 s hold, so both orders of release are covered.
INSTANTIATE_TEST_SUITE_P(Times, WaitAnim, ::testing::Values(HoldCase{2, false}, HoldCase{7, true}));

TEST_F(Actors, AnimatorEntriesAndTheCameraSwitch) {
  walker()->HandCall(true);
  // The entry and the animator parameter have different names: Sitting sets "SitCar".
  walker()->Sitting(true);
  walker()->Vertical(0.7f);
  EXPECT_TRUE(walker_anim()->get_bool("HandCall"));
  EXPECT_TRUE(walker_anim()->get_bool("SitCar"));
  EXPECT_FLOAT_EQ(walker_anim()->get_float("Vertical"), 0.7f);
  at("Rig")->get<cameraCutscene>()->Boolvalue(true);
  EXPECT_TRUE(animator_of(at("Rig"))->get_bool("twocameras"));
  // Switching back off shows that the argument is passed on, not just a fixed true.
  at("Rig")->get<cameraCutscene>()->Boolvalue(false);
  EXPECT_FALSE(animator_of(at("Rig"))->get_bool("twocameras"));
}

TEST_F(Actors, WaypointCuesFireOnArrival) {
  auto* mover = at("Walker")->get<zr::WaypointMover>();
  mover->start_move();
  EXPECT_TRUE(run_until([&] { return walker_anim()->get_bool("HandCall"); }, 10)) << "cue of waypoint 0";
  EXPECT_LT(glm::distance(at("Walker")->position(), at("W0")->position()), 1.0f);
  // Checked between the two arrivals, so both cues firing together at the first waypoint would
  // fail here.
  EXPECT_FALSE(walker_anim()->get_bool("SitCar"));
  // The leg from W0 to W1 is 8 m, about 4 s at the scene's speed of 2, well inside the 10 s limit.
  EXPECT_TRUE(run_until([&] { return walker_anim()->get_bool("SitCar"); }, 10)) << "cue of waypoint 1";
  EXPECT_LT(glm::distance(at("Walker")->position(), at("W1")->position()), 1.0f);
}

}  // namespace
}  // namespace zorvo::test

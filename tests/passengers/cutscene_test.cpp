// The eight phone-call cut scenes on a fixture street: each one's ring, answer, captions and
// hand-over times, its ringtone after the answer, the level start it hands over to, and the
// skip, which reaches the same end state from any moment.
#include "passengers/CutSceneBase.h"
#include "platform/audio/audio_source.h"
#include "platform/core/events.h"
#include "platform/nav/waypoint_mover.h"
#include "tests/passengers/cutscene_scene.h"
#include "tests/passengers/passenger_fixture.h"

namespace zorvo::test {
namespace {

// Times in scaled seconds. `ring` counts from the opening (negative: the scene has no call
// button and talks from the opening); the caption and end times count from the answer.
struct CutCase {
  // Counts from 1 and picks both the class, "CutScene" plus the number, and the row of kScenes.
  int n;
  const char* opening;
  double ring;
  double caller_line, driver_line, lines_off, end;
  // True if the answer silences the ringtone, false if it plays on. It is compared only in scenes
  // that ring, so it has no effect for 7 and 8.
  bool stops_ring;
  bool double_speed;
};

// Rows must stay in order of n, because the skip tests index this table with n - 1. Scene 1, for
// example, rings 7 after its opening; counted from the answer, the caller speaks at 1, the driver
// at 11, both captions are gone at 22 and the fade comes at 30.
const CutCase kScenes[] = {
    {1, "StartAnim", 7, 1, 11, 22, 30, true, true},   {2, "StartAnim", 14, 3, 13, 26, 41, true, true},
    {3, "StartAnim", 4, 1, 11, 22, 34, false, true},  {4, "StartAnim", 7, 10, 20, 27, 33, false, true},
    {5, "StartAnim", 0, 1, 11, 19, 25, true, true},   {6, "StartAnim", 9, 1, 11, 25, 31, false, true},
    {7, "StartAnim", -1, 4, 14, 22, 28, true, true},  {8, "cutscene", -1, 4, 14, 22, 28, true, false},
};

class CutSceneTest : public GameTest {
 protected:
  // Staging does not open the scene; the tests do that themselves with call(). The number is kept
  // because call() builds the class name from it.
  void stage(int n) {
    n_ = n;
    zr::settings().write_int("Mode", 0);
    load(cutscene_scene(n));
    engine.frame_seconds(kFrame);  // the manager places the level, the scene is staged
  }
  CutSceneBase* scene() { return at("Call")->get<CutSceneBase>(); }
  // Looks the operation up by name in the class registry instead of calling a C++ method, so an
  // operation that is not registered fails here. The assertions leave only this helper: the test
  // body carries on after such a failure.
  void call(const char* op) {
    const zr::ClassInfo* cls = zr::Registry::global().find("CutScene" + std::to_string(n_));
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->op(op), nullptr) << op;
    zr::call_operation(*at("Call"), *cls, *cls->op(op), {});
  }
  bool on(const char* path) { return at(path)->active(); }
  bool ringing() { return at("Call/Ring")->get<zr::AudioSource>()->is_playing(); }
  size_t live(const char* tag) {
    size_t n = 0;
    for (zr::Object* o : engine.find_all_with_tag(tag)) n += o->active() ? 1 : 0;
    return n;
  }
  // The level start after a hand-over: shown, at time scale 1, placed once.
  void expect_level_started() {
    EXPECT_EQ(engine.time_scale(), 1.0f);
    // The fade object is expected to be still on at this point, together with what the hand-over
    // shows.
    for (const char* shown : {"Canvas/StartScreen", "Cam", "Set0", "Canvas/CallFade"}) EXPECT_TRUE(on(shown)) << shown;
    EXPECT_EQ(live("Player"), 1u);
    EXPECT_EQ(live("PickPoint"), 1u);
    EXPECT_FALSE(on("Canvas/Skip"));
  }
  int n_ = 0;
};

class Timetable : public CutSceneTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(Timetable, RingAnswerCaptionsAndHandOver) {
  const CutCase& c = GetParam();
  stage(c.n);
  // Checked before the opening is called, so the double speed must come from staging alone.
  EXPECT_EQ(engine.time_scale(), c.double_speed ? 2.0f : 1.0f);
  EXPECT_FALSE(on("Canvas/StartScreen"));
  const double t0 = now();
  call(c.opening);
  double t1 = t0;
  if (c.ring >= 0) {
    // A scene that rings at 0 has its button up as soon as the opening returns, so there is no
    // earlier moment to check.
    if (c.ring > 0) {
      run_to(t0 + c.ring - 0.05);
      EXPECT_FALSE(on("Canvas/CallButton"));
      EXPECT_FALSE(ringing());
      run_to(t0 + c.ring + 0.05);
    }
    EXPECT_TRUE(on("Canvas/CallButton")) << "rings at " << c.ring;
    EXPECT_TRUE(ringing());
    seconds(2);  // the scene waits for the player
    EXPECT_TRUE(on("Canvas/CallButton"));
    // The clock for the captions restarts at the answer, so the two seconds of waiting above do
    // not shift them. Scenes without a ring keep t1 equal to t0.
    t1 = now();
    call("OnAcceptCall");
    EXPECT_FALSE(on("Canvas/CallButton"));
    EXPECT_EQ(ringing(), !c.stops_ring) << "the ringtone after the answer";
  }
  struct Cue {
    double at;
    const char* what;
    std::function<bool()> done;
  };
  // In time order, since the loop below only moves forward. Each condition must be false 0.05
  // before its time and true 0.05 after it: in scene 2 the driver's caption is still off at 12.95
  // and on at 13.05. "Lines off" is false beforehand because the driver's caption is still up.
  const Cue cues[] = {
      {c.caller_line, "caller's line", [&] { return on("Canvas/PassangerText"); }},
      {c.driver_line, "driver's line", [&] { return on("Canvas/DriverText"); }},
      {c.lines_off, "lines off", [&] { return !on("Canvas/PassangerText") && !on("Canvas/DriverText"); }},
      {c.end, "fade", [&] { return on("Canvas/CallFade"); }},
  };
  for (const Cue& cue : cues) {
    run_to(t1 + cue.at - 0.05);
    EXPECT_FALSE(cue.done()) << cue.what << " before " << cue.at;
    run_to(t1 + cue.at + 0.05);
    EXPECT_TRUE(cue.done()) << cue.what << " at " << cue.at;
  }
  // The hand-over is marked with the fade already, while the level start follows a second later;
  // the 1.1 below covers that second.
  EXPECT_TRUE(scene()->handed_over());
  EXPECT_FALSE(on("Canvas/StartScreen")) << "the level start waits one second";
  run_to(now() + 1.1);
  expect_level_started();
  for (const auto& line : zr::log().lines()) EXPECT_EQ(line.find("parameter"), std::string::npos) << line;
  EXPECT_EQ(zr::log().has_line("Yolo attend wait"), c.n == 4 || c.n == 5 || c.n == 7);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Timetable, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return "CutScene" + std::to_string(info.param.n); });

TEST_F(CutSceneTest, FirstSceneSetsItsActorsAsTheCallGoes) {
  stage(1);
  zr::Animator* driver = animator_of(at("Call/Driver"));
  zr::Animator* caller = animator_of(at("Call/Passanger"));
  const double t0 = now();
  call("StartAnim");
  EXPECT_TRUE(on("Call/PassangerCamera"));
  // The driver's state follows the call: 2 at the ring, 5 on the answer, 4 when the talking ends
  // at 18, and 1 at 24, before he sets off.
  run_to(t0 + 7.05);
  EXPECT_EQ(driver->get_integer("state"), 2);
  const double t1 = now();
  call("OnAcceptCall");
  EXPECT_EQ(driver->get_integer("state"), 5);
  EXPECT_TRUE(caller->get_bool("talking"));
  run_to(t1 + 18.05);
  EXPECT_EQ(driver->get_integer("state"), 4);
  EXPECT_FALSE(caller->get_bool("talking"));
  run_to(t1 + 22.05);
  EXPECT_FALSE(on("Call/PassangerCamera"));
  run_to(t1 + 24.05);
  EXPECT_EQ(driver->get_integer("state"), 1);
  // The fixture turns the mover's auto_start off, so it waits until the scene starts it.
  auto* mover = at("Call/Driver")->get<zr::WaypointMover>();
  EXPECT_TRUE(mover->waiting()) << "sets off one second later";
  run_to(t1 + 25.1);
  EXPECT_FALSE(mover->waiting());
}

TEST_F(CutSceneTest, SecondSceneMovesItsCamerasAndRickshaw) {
  stage(2);
  const double t0 = now();
  call("StartAnim");
  EXPECT_EQ(animator_of(at("Call/Passanger"))->get_integer("Calling"), 1);
  EXPECT_TRUE(animator_of(at("Call/Riksha"))->get_bool("Stop"));
  run_to(t0 + 4.05);
  EXPECT_FALSE(on("Call/DefaultCamera"));
  EXPECT_TRUE(on("Call/PassangerCamera"));
  run_to(t0 + 6.05);
  EXPECT_EQ(animator_of(at("Call/Passanger"))->get_integer("Calling"), 2);
  run_to(t0 + 11.05);
  EXPECT_TRUE(on("Call/DriverCamera"));
  run_to(t0 + 14.05);
  const double t1 = now();
  call("OnAcceptCall");
  EXPECT_EQ(animator_of(at("Call/Passanger"))->get_integer("Calling"), 3);
  // 26 is also when this scene's captions go. The default camera returns and the rickshaw, held by
  // Stop since the opening, drives off.
  run_to(t1 + 26.05);
  EXPECT_TRUE(on("Call/DefaultCamera"));
  EXPECT_FALSE(on("Call/DriverCamera"));
  EXPECT_TRUE(animator_of(at("Call/DefaultCamera"))->get_bool("Call"));
  EXPECT_FALSE(animator_of(at("Call/Riksha"))->get_bool("Stop"));
  EXPECT_TRUE(at("Call/Riksha")->get<zr::WaypointMover>()->following());

  // These two operations are called by hand, and their order matters: PassangerCall raises
  // HandCall and DriverArrive has to clear it again.
  call("PassangerCall");
  EXPECT_TRUE(animator_of(at("Call/Passanger"))->get_bool("HandCall"));
  call("DriverArrive");
  EXPECT_TRUE(on("Canvas/CallButton"));
  EXPECT_TRUE(animator_of(at("Call/Driver"))->get_bool("Stop"));
  EXPECT_FALSE(animator_of(at("Call/Passanger"))->get_bool("HandCall"));
}

TEST_F(CutSceneTest, AnswerBeforeTheRingTalksAtOnce) {
  stage(1);
  const double t0 = now();
  call("StartAnim");
  // The ring would come only at 7. The caller's line must still follow one second after the
  // answer, not after the ring.
  call("OnAcceptCall");
  run_to(t0 + 1.05);
  EXPECT_TRUE(on("Canvas/PassangerText"));
}

TEST_F(CutSceneTest, StagedSceneKeepsDoubleSpeedUntilOpened) {
  stage(3);
  // Far beyond this scene's ring at 4, so a missing button shows that nothing runs before the
  // opening.
  seconds(20);
  EXPECT_EQ(engine.time_scale(), 2.0f);
  EXPECT_FALSE(on("Canvas/CallButton"));
}

TEST_F(CutSceneTest, EighthSceneLeavesTheTimeScaleAlone) {
  stage(8);
  // A value that neither staging nor the other scenes use, so any write by the opening would show.
  engine.set_time_scale(0.5f);
  call("cutscene");
  seconds(1);
  EXPECT_EQ(engine.time_scale(), 0.5f);
}

// A skip at a moment of the scene (scaled seconds after staging; the scene is opened at 0,
// and answered as soon as it rings).
struct SkipCase {
  int n;
  double at;  // negative: before the opening
};

class Skip : public CutSceneTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(Skip, JumpsToTheHandOverOnce) {
  const SkipCase& s = GetParam();
  const CutCase& c = kScenes[s.n - 1];
  stage(s.n);
  if (s.at >= 0) {
    const double t0 = now();
    call(c.opening);
    // Scenes without a ring have nothing to answer. The others are stepped frame by frame, so that
    // the answer falls on the first frame that shows the button.
    bool answered = c.ring < 0;
    while (now() < t0 + s.at) {
      if (!answered && on("Canvas/CallButton")) {
        call("OnAcceptCall");
        answered = true;
      }
      engine.frame_seconds(kFrame);
    }
  }
  // Has to be read before the skip, which sets the same flag. It is true for the latest moment,
  // when the scene has already ended by itself.
  const bool was_over = scene()->handed_over();
  call("Skip");
  EXPECT_TRUE(scene()->handed_over());
  EXPECT_FALSE(ringing());
  EXPECT_FALSE(on("Canvas/CallButton"));
  EXPECT_FALSE(on("Canvas/PassangerText"));
  EXPECT_FALSE(on("Canvas/DriverText"));
  // The camera check holds only when the skip itself ends the scene; FirstCamera is left out of it
  // even then.
  if (!was_over) {
    for (const auto& field : cutscene_fields(s.n)) {
      if (field == "PassangerCamera" || field == "DriverCamera" || field == "DefaultCamera") {
        EXPECT_FALSE(on(cutscene_path(field).c_str())) << field;
      }
    }
  }
  // No routine may be left right after the skip, yet the level start must still be in place 1.1
  // seconds later, so it cannot depend on a routine counted here.
  EXPECT_EQ(scene()->running_routines(), 0u);
  run_to(now() + 1.1);
  expect_level_started();
  // Longer than the longest timetable, scene 2 with 14 + 41 = 55 seconds, so any leftover step
  // would have come up by then.
  seconds(60);
  EXPECT_EQ(live("Player"), 1u) << "never a second placement";
  EXPECT_FALSE(on("Canvas/PassangerText")) << "nothing of the scene runs on";
}

// Five moments per scene: before the opening, just after it, just after the ring, during the talk
// and after the end. For scene 1 these are -1, 0.5, 7.5, 13 and 40. With a ring of -1 the third
// becomes -0.5, which also skips before the opening.
std::vector<SkipCase> skip_cases() {
  std::vector<SkipCase> out;
  for (const CutCase& c : kScenes)
    for (double at : {-1.0, 0.5, c.ring + 0.5, c.ring + 6.0, c.ring + c.end + 3.0}) out.push_back({c.n, at});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Moments, Skip, ::testing::ValuesIn(skip_cases()), [](const auto& info) {
  // The 5 must match the number of moments in skip_cases, or names would repeat within a scene.
  // The index is used because times can coincide: scene 5 rings at 0 and so has 0.5 twice.
  return "CutScene" + std::to_string(info.param.n) + "_moment" + std::to_string(info.index % 5);
});

}  // namespace
}  // namespace zorvo::test

// The result and pause panels on a small gameplay scene: the start button, a pause control
// and the panels' buttons are pressed the way a player presses them.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/ads/recording_ads.h"
#include "tests/gameplay/game_fixture.h"

namespace zorvo {
namespace {

// Eleven career levels (so levels 9 and 10 have records), three stunt levels.
std::string gameplay_scene(float level_seconds) {
  // Builds eleven records that share one time limit, with a comma before each one but the first,
  // so the list stays valid JSON.
  std::string levels;
  for (int i = 0; i < 11; ++i)
    levels += (i ? "," : "") + std::string(R"({"Name": "L)") + std::to_string(i) + R"(", "Timer": )" +
              std::to_string(level_seconds) + "}";
  // Each button names its operation on the Panels object as scene data. A press therefore goes
  // through the scene's own wiring, and a misspelt operation name would show up as a button that
  // does nothing.
  auto button = [](const char* name, const char* op, bool active = true) {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "Button", "fields": {"on_click": [{"target": "Panels", "component": "Zorvo_GamePannels", "op": ")" +
           op + R"("}]}}]})";
  };
  // Start is inactive in this text and is handed to the manager as StartButton1. press() refuses
  // hidden controls, so the tests that use it also depend on the manager having shown it.
  return R"({"objects": [
    {"name": "Manager", "components": [{"type": "Zorvo_GameManager", "fields": {
      "_levelHandler": [)" + levels + R"(],
      "_stuntmode": [{}, {}, {}],
      "StartButton1": "Canvas/Start", "StartButton": "Canvas/StartScreen", "VehicleControls": "Canvas/Controls"}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "StartScreen"},
      {"name": "Start", "active": false, "components": [{"type": "Button", "fields": {"on_click": [
        {"target": "Manager", "component": "Zorvo_GameManager", "op": "StartTimer"}]}}]},
      {"name": "Controls", "active": false},
      {"name": "Timer", "components": [{"type": "Text"}]},
      {"name": "Parking", "components": [{"type": "Image"}]},
      )" + button("Pause", "GamePause") + R"(,
      {"name": "Complete", "active": false, "children": [)" + button("Next", "Next") + "," + button("Menu", "MainMenu") + R"(]},
      {"name": "Fail", "active": false, "children": [)" + button("Restart", "GameRestart") + R"(]},
      {"name": "PausePanel", "active": false, "children": [)" + button("Resume", "Resume") + "," + button("Restart", "GameRestart") +
         "," + button("Menu", "MainMenu") + R"(]},
      {"name": "Fade", "active": false}]},
    {"name": "Panels", "components": [{"type": "Zorvo_GamePannels", "fields": {
      "ParkingImage": "Canvas/Parking", "Timer": "Canvas/Timer", "Complete_Pannel": "Canvas/Complete",
      "Fail_Pannel": "Canvas/Fail", "Pause_Pannel": "Canvas/PausePanel", "FaidInPannel": "Canvas/Fade"}}]}
  ]})";
}

// Serves scenes from memory and records ad requests, so panel buttons can trigger real scene loads
// without files. Settings and level_seconds have to be set before start_level(), since the scene
// text is built and the keys are read during the load and the first frame.
class Panels : public test::GameFixture {
 protected:
  Panels() {
    ads = &zr::use_recording_ads();
    // Every name except Zorvo_Main gets the gameplay scene. The count goes up on each request, so
    // the first start counts as one and a restart or a next level makes it two.
    engine.set_scene_source([this](zr::Engine&, const std::string& name) {
      ++loads[name];
      return zr::scene_from_text("scenes/" + name + ".json",
                                 name == "Zorvo_Main" ? std::string(R"({"objects": []})") : gameplay_scene(level_seconds));
    });
  }
  // Some tests install another ad service, or none. Putting a recording one back keeps a service
  // that points at this test's engine from outliving it.
  ~Panels() override { zr::use_recording_ads(); }

  // The frame after the load lets the components start; before it, the manager has not yet set up
  // the level.
  void start_level() {
    load_game_scene();
    frames(1);
  }
  // Insists that the control is visible, as a player could not press it otherwise. A failed
  // assertion leaves this helper only, and the calling test continues.
  void press(const char* path) {
    zr::Object* o = engine.find_path(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->active()) << path << " is not on screen";
    zr::ui::press(*o);
  }
  bool shown(const char* path) const {
    zr::Object* o = engine.find_path(path);
    return o && o->active();
  }
  static int32_t key(std::string_view k) { return zr::settings().read_int(k); }
  static void set_key(std::string_view k, int32_t v) { zr::settings().write_int(k, v); }

  zr::RecordingAds* ads = nullptr;
  // Load requests by scene name. Reading a name that was never requested adds it with a count of
  // 0.
  std::map<std::string, int> loads;
  // Time limit given to all career records, read anew each time the gameplay scene is built.
  float level_seconds = 60;
};

// The saved state before a finished level and the lock and coins expected after it. The lock is
// one more than the highest open level, so 5 means that levels 0 to 4 are open.
struct RewardCase {
  const char* name;
  int32_t mode;
  int32_t level;            // "CurrentLevel" or "CurrentLevel2"
  int32_t lock_before;      // kAbsent: key absent
  int32_t coins_before;
  int32_t lock_after;
  int32_t coins_after;
};

// Marks a key that is not to be written at all. It takes up INT32_MIN itself, which is why the
// lowest lock in the table is INT32_MIN + 1.
constexpr int32_t kAbsent = INT32_MIN;

class Rewards : public Panels, public ::testing::WithParamInterface<RewardCase> {};

// The 500 coins are paid for any level, but the lock moves only when the level just played is the
// highest open one. With lock 5, finishing level 4 gives 6, while finishing level 2 leaves 5.
// Level 10 pays without unlocking anything.
TEST_P(Rewards, CompletingALevelPaysAndOpensTheNextOnlyFromTheHighestOpenLevel) {
  const RewardCase& c = GetParam();
  const std::string_view level_key = c.mode == 2 ? "CurrentLevel2" : "CurrentLevel";
  const std::string_view lock_key = c.mode == 2 ? "LevelLock2" : "LevelLock";
  set_key("Mode", c.mode);
  set_key(level_key, c.level);
  // An absent key and a stored value are different starting states, so the lock is written only
  // when the row has one. A coin value of 0 likewise leaves its key absent.
  if (c.lock_before != kAbsent) set_key(lock_key, c.lock_before);
  if (c.coins_before) set_key("Coins", c.coins_before);
  start_level();
  panels()->Completed();
  EXPECT_TRUE(shown("Canvas/Complete"));
  EXPECT_FALSE(manager()->TimeCount);
  EXPECT_EQ(key(lock_key), c.lock_after);
  EXPECT_EQ(key("Coins"), c.coins_after);
  const std::string_view other_lock = c.mode == 2 ? "LevelLock" : "LevelLock2";
  // Asks whether the key exists, as a stray write of 0 would look the same as an absent key when
  // read as a number.
  EXPECT_FALSE(zr::settings().has_key(other_lock)) << "the other mode's progress is untouched";
}

// The rows at the integer limits check that sums do not overflow: INT32_MAX - 100 coins plus 500
// stops at INT32_MAX, and a lock already at the top stays there.
INSTANTIATE_TEST_SUITE_P(
    Table, Rewards,
    ::testing::Values(RewardCase{"fresh_install_level_0", 0, 0, kAbsent, 0, 2, 500},
                      RewardCase{"a_lock_below_1_reads_as_1", 0, 0, -1, 0, 2, 500},
                      RewardCase{"a_lock_far_below_1_reads_as_1", 0, 0, INT32_MIN + 1, 0, 2, 500},
                      RewardCase{"highest_open_level", 0, 4, 5, 1000, 6, 1500},
                      RewardCase{"replaying_a_lower_level", 0, 2, 5, 0, 5, 500},
                      RewardCase{"level_9_is_the_last_that_unlocks", 0, 9, 10, 0, 11, 500},
                      RewardCase{"level_10_never_unlocks", 0, 10, 11, 0, 11, 500},
                      RewardCase{"stunt_fresh_install", 2, 0, kAbsent, 0, 2, 500},
                      RewardCase{"stunt_lock_below_1_reads_as_1", 2, 0, -3, 0, 2, 500},
                      RewardCase{"stunt_replay", 2, 1, 3, 200, 3, 700},
                      RewardCase{"coins_at_the_top_stay_at_the_top", 0, 2, 5, INT32_MAX - 100, 5, INT32_MAX},
                      RewardCase{"lock_at_the_top_stays_there", 0, 4, INT32_MAX, 0, INT32_MAX, 500},
                      RewardCase{"level_at_the_top_plays_record_0", 0, INT32_MAX, 3, 0, 3, 500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Panels, FreeModeCompletionShowsAndWritesNothing) {
  set_key("Mode", 1);
  start_level();
  panels()->Completed();
  EXPECT_FALSE(shown("Canvas/Complete"));
  // None of these keys was written by the test, so finding one would mean that the completion
  // stored something.
  for (const char* k : {"Coins", "LevelLock", "LevelLock2", "CurrentLevel"}) EXPECT_FALSE(zr::settings().has_key(k)) << k;
}

TEST_F(Panels, OneAttemptPaysOnceAndTheNextAttemptPaysAgain) {
  start_level();
  panels()->Completed();
  // Both calls come within one attempt. The second must not add another 500 or move the lock from
  // 2 to 3.
  panels()->Completed();  // e.g. a finish trigger and a destination marker in the same run
  EXPECT_TRUE(shown("Canvas/Complete")) << "the panel still shows";
  EXPECT_EQ(key("Coins"), 500);
  EXPECT_EQ(key("LevelLock"), 2);

  press("Canvas/Complete/Next");
  frames(2);  // the load at the end of the frame, then the new scene starts
  ASSERT_EQ(loads["Zorvo_Lastscene"], 2);
  // Levelcount is one higher than the saved level number, so 2 stands for level 1.
  EXPECT_EQ(panels()->Levelcount, 2) << "the reloaded scene plays level 1";
  panels()->Completed();
  EXPECT_EQ(key("Coins"), 1000);
  // The new attempt plays level 1 with lock 2, which is again the highest open level, so the lock
  // moves on to 3.
  EXPECT_EQ(key("LevelLock"), 3);
}

TEST_F(Panels, NextFromTheTopLevelNumberWrapsToLevelZero) {
  for (const char* level_key : {"CurrentLevel", "CurrentLevel2"}) {
    SCOPED_TRACE(level_key);
    set_key("Mode", std::string_view(level_key) == "CurrentLevel" ? 0 : 2);
    // Adding one to this value directly would overflow, so the wrap has to be decided before the
    // addition.
    set_key(level_key, INT32_MAX);
    start_level();
    panels()->Completed();
    press("Canvas/Complete/Next");
    EXPECT_EQ(key(level_key), 0) << "one past the top is past the last level, not a negative number";
    frames(2);  // the reload
  }
}

// The first result of an attempt stands and the opposite report that follows is ignored. The
// second block continues from the first: it needs the open fail panel in order to press Restart
// and begin a new attempt.
TEST_F(Panels, AFailedAttemptDoesNotCompleteAndACompletedOneDoesNotFail) {
  {
    SCOPED_TRACE("fail, then a finish report");
    start_level();
    panels()->GameFail();
    panels()->Completed();
    EXPECT_TRUE(shown("Canvas/Fail"));
    EXPECT_FALSE(shown("Canvas/Complete"));
    EXPECT_FALSE(zr::settings().has_key("Coins"));
    EXPECT_FALSE(zr::settings().has_key("LevelLock"));
  }
  {
    SCOPED_TRACE("complete, then a fail report");
    press("Canvas/Fail/Restart");
    frames(2);  // the load at the end of the frame, then the new scene starts
    panels()->Completed();
    panels()->GameFail();
    EXPECT_TRUE(shown("Canvas/Complete"));
    EXPECT_FALSE(shown("Canvas/Fail"));
    EXPECT_EQ(key("Coins"), 500);
  }
}

TEST_F(Panels, RunningOutOfTimeFailsOnceThroughTheManagersTimer) {
  // Has to be set before start_level(), because the limit is written into the scene text at the
  // load.
  level_seconds = 2;
  start_level();
  press("Canvas/Start");
  seconds(1.0 + 0.1);
  EXPECT_TRUE(manager()->TimeCount);
  // The countdown starts 1 s after the press and lasts 2 s, so it ends at 3 s; this step reaches
  // 3.1 s.
  seconds(2.0);
  EXPECT_TRUE(shown("Canvas/Fail"));
  EXPECT_FALSE(manager()->TimeCount);
  panels()->Completed();  // a late drop-off after the time-out
  EXPECT_FALSE(shown("Canvas/Complete"));
  EXPECT_FALSE(zr::settings().has_key("Coins"));
}

TEST_F(Panels, ResumeRestartsTheTimerOnlyIfItRanWhenPaused) {
  start_level();
  {
    SCOPED_TRACE("paused before the start press");
    press("Canvas/Pause");
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_EQ(engine.time_scale(), 0);
    seconds(0.5);
    press("Canvas/PausePanel/Resume");
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_EQ(engine.time_scale(), 1);
    // Pausing remembers whether the countdown was running. It was not, so Resume restores the time
    // scale but must not start the timer ahead of the start button.
    EXPECT_FALSE(manager()->TimeCount) << "the countdown has not begun";
    const float left = manager()->_levelHandler[0].Timer;
    seconds(2);
    EXPECT_EQ(manager()->_levelHandler[0].Timer, left);
  }
  {
    SCOPED_TRACE("paused while driving");
    press("Canvas/Start");
    // Goes past the one-second start delay, so the countdown has run for about half a second when
    // the pause comes.
    seconds(1.5);
    ASSERT_TRUE(manager()->TimeCount);
    press("Canvas/Pause");
    // By now the first pause has stopped the timer. If this press stored the state again it would
    // remember "stopped", and Resume would leave the countdown standing.
    press("Canvas/Pause");  // a second pause keeps what the first one saw
    EXPECT_FALSE(manager()->TimeCount);
    const float left = manager()->_levelHandler[0].Timer;
    seconds(2);
    EXPECT_EQ(manager()->_levelHandler[0].Timer, left) << "nothing counts while paused";
    press("Canvas/PausePanel/Resume");
    EXPECT_TRUE(manager()->TimeCount);
    seconds(1);
    EXPECT_NEAR(manager()->_levelHandler[0].Timer, left - 1, 0.05);
  }
}

// Sees the game at the moment of each interstitial request.
struct ProbeAds final : zr::AdService {
  // Not owned, and read on each request, so it has to be set before the service is installed.
  zr::Engine* engine = nullptr;
  std::vector<std::string> seen;
  void configure(const zr::AdUnitIds&) override {}
  // Notes the state during the call itself, since the pause freezes the game straight after the
  // request and a later look would miss the order.
  void show_interstitial() override {
    Zorvo_GamePannels* p = Zorvo_GamePannels::instance();
    // The instance and its panel are checked first, so a request made without them is noted as not
    // paused.
    const bool paused = p && p->Pause_Pannel && p->Pause_Pannel->active();
    seen.push_back("scale " + std::to_string(static_cast<int>(engine->time_scale())) + (paused ? " paused" : "") +
                   " level " + std::to_string(zr::settings().read_int("CurrentLevel")));
  }
  void show_small_banner(zr::BannerPosition) override {}
  void show_medium_banner(zr::BannerPosition) override {}
  void hide_small_banner() override {}
  void hide_medium_banner() override {}
};

// The running total shows which presses ask: pause 1, resume still 1, a second pause 2, restart 3,
// next 4 and menu 5. Completing a level by itself adds none.
TEST_F(Panels, InterstitialsAreRequestedRightAfterPauseRestartMenuAndNext) {
  start_level();
  press("Canvas/Pause");
  EXPECT_EQ(ads->count(zr::AdRequestKind::Interstitial), 1u);
  press("Canvas/PausePanel/Resume");
  EXPECT_EQ(ads->count(zr::AdRequestKind::Interstitial), 1u) << "resuming asks for nothing";
  press("Canvas/Pause");
  press("Canvas/PausePanel/Restart");
  frames(2);  // the load at the end of the frame, then the new scene starts
  EXPECT_EQ(loads["Zorvo_Lastscene"], 2);
  EXPECT_EQ(ads->count(zr::AdRequestKind::Interstitial), 3u);
  panels()->Completed();
  press("Canvas/Complete/Next");
  frames(2);  // the load at the end of the frame, then the new scene starts
  EXPECT_EQ(ads->count(zr::AdRequestKind::Interstitial), 4u);
  panels()->Completed();
  press("Canvas/Complete/Menu");
  frames(2);  // the load at the end of the frame, then the new scene starts
  EXPECT_EQ(loads["Zorvo_Main"], 1);
  EXPECT_EQ(ads->count(zr::AdRequestKind::Interstitial), 5u);
  // Counts requests of every kind, so a banner request would show up here as a sixth.
  EXPECT_EQ(ads->requests().size(), 5u) << ads->describe();

  // What the game looks like at each request: the pause asks before it freezes the game,
  // and the next level has been written when it asks.
  auto probe = std::make_unique<ProbeAds>();
  // Ownership moves to the ad service below, so this plain pointer is kept for reading the notes.
  // It stays usable until another service is installed, which the fixture does in its destructor.
  ProbeAds* seen = probe.get();
  probe->engine = &engine;
  zr::set_ads(std::move(probe));
  // The earlier Next press saved level 1. Going back to 0 makes the two notes differ: level 0 at
  // the pause and level 1 at the next-level request.
  set_key("CurrentLevel", 0);
  ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene"));
  frames(1);
  press("Canvas/Pause");
  press("Canvas/PausePanel/Resume");
  panels()->Completed();
  press("Canvas/Complete/Next");
  ASSERT_EQ(seen->seen.size(), 2u);
  // Scale 1 together with an open pause panel gives the order: the panel is shown, the ad is
  // requested, and then the time scale goes to 0.
  EXPECT_EQ(seen->seen[0], "scale 1 paused level 0");
  EXPECT_EQ(seen->seen[1], "scale 1 level 1");
}

TEST_F(Panels, NoAdvertisingServiceMeansNoRequestAndPlayGoesOn) {
  // A null service is a valid setup, so pause and restart have to work without one.
  zr::set_ads(nullptr);
  start_level();
  press("Canvas/Pause");
  EXPECT_EQ(engine.time_scale(), 0);
  press("Canvas/PausePanel/Restart");
  frames(2);  // the load at the end of the frame, then the new scene starts
  EXPECT_EQ(loads["Zorvo_Lastscene"], 2);
}

// Holds the levels of both modes before and after, so that each row also shows that the other
// mode's level stays put.
struct NextCase {
  const char* name;
  int32_t mode;
  int32_t career_before, stunt_before;
  int32_t career_after, stunt_after;
};

class NextLevel : public Panels, public ::testing::WithParamInterface<NextCase> {};

// Next adds one to the level of the current mode and returns to 0 from level 8 upwards: 3 becomes
// 4, while 8 and 12 both become 0. Free mode reloads the scene but changes neither level.
TEST_P(NextLevel, AdvancesTheModesLevelAndWrapsAfterLevel8) {
  const NextCase& c = GetParam();
  set_key("Mode", c.mode);
  set_key("CurrentLevel", c.career_before);
  set_key("CurrentLevel2", c.stunt_before);
  start_level();
  // Without this the scale would already be 1 and the check after the press would prove nothing
  // about Next restoring it.
  engine.set_time_scale(0);  // e.g. a stunt finish froze the game
  panels()->Completed();
  if (c.mode == 1) panels()->Complete_Pannel->set_active(true);  // free mode has no complete panel of its own
  press("Canvas/Complete/Next");
  EXPECT_EQ(engine.time_scale(), 1);
  EXPECT_EQ(key("CurrentLevel"), c.career_after);
  EXPECT_EQ(key("CurrentLevel2"), c.stunt_after);
  frames(2);
  EXPECT_EQ(loads["Zorvo_Lastscene"], 2) << "the gameplay scene is loaded again";
  // Both counters are one above their saved levels, so they show that the reloaded scene has read
  // the new keys.
  EXPECT_EQ(panels()->Levelcount, c.career_after + 1);
  EXPECT_EQ(panels()->StuntLevelCount, c.stunt_after + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, NextLevel,
                         ::testing::Values(NextCase{"career_3", 0, 3, 5, 4, 5}, NextCase{"career_8_wraps", 0, 8, 5, 0, 5},
                                           NextCase{"career_12_wraps", 0, 12, 0, 0, 0},
                                           NextCase{"stunt_8_wraps", 2, 4, 8, 4, 0}, NextCase{"stunt_1", 2, 4, 1, 4, 2},
                                           NextCase{"free_mode_keeps_keys", 1, 3, 3, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Panels, SceneOperationsFadeFreezeAndDecline) {
  start_level();
  zr::Object* panel_obj = engine.find_path("Panels");
  const zr::ClassInfo& cls = panels()->class_info();
  // Runs an operation by its registered name, the way scene data refers to it. The lookup is
  // dereferenced at once, so the name has to exist in the class.
  auto call = [&](const char* op) { ASSERT_TRUE(zr::call_operation(*panel_obj, cls, *cls.op(op), zr::Arg{})) << op; };
  call("faidin");
  EXPECT_TRUE(shown("Canvas/Fade"));
  call("Decline");
  EXPECT_EQ(panels()->running_routines(), 1u);
  // The two steps bracket the wait: still running at 9.9 s and finished at 10.1 s.
  seconds(9.9);
  EXPECT_EQ(panels()->running_routines(), 1u);
  seconds(0.2);
  EXPECT_EQ(panels()->running_routines(), 0u) << "the repeat waits 10 scaled seconds";
  // Comes last because it sets the time scale to 0, and the wait above counts scaled seconds and
  // would never finish in a frozen game.
  call("NextPassangerPannel");
  EXPECT_EQ(engine.time_scale(), 0);
}

}  // namespace
}  // namespace zorvo

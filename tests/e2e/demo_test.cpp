// The autopilot plays the real gameplay scene: a fresh career level 0 (answering its opening
// phone call), then on through the complete panel's NEXT to the two-fare level; the free-mode ring on to its third record;
// and the demo's exit status when a level fails or time runs out.
#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "autopilot/demo.h"
#include "app/setup.h"
#include "game/register.h"
#include "gameplay/Zorvo_GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"
#include "presentation/ArrowDirection.h"

namespace zorvo::test {
namespace {

class DemoTest : public ::testing::Test {
 protected:
  DemoTest() {
    zr::settings().open_in_memory();
    zr::route_engine_log();
    zr::log().clear();
    zorvo::register_game_components();
    zr::install_systems(engine, false);
  }

  zorvo::DemoResult play(const zorvo::DemoOptions& options) {
    std::ostringstream out;
    zorvo::DemoResult r = zorvo::run_demo(engine, options, &out);
    printed = out.str();
    return r;
  }
  // Whether the events came in this order (others may come between).
  static bool in_order(const std::vector<std::string>& events, const std::vector<std::string>& wanted) {
    auto it = events.begin();
    for (const std::string& w : wanted) {
      it = std::find(it, events.end(), w);
      if (it == events.end()) return false;
      ++it;
    }
    return true;
  }
  static int count(const std::vector<std::string>& events, const std::string& what) {
    return static_cast<int>(std::count(events.begin(), events.end(), what));
  }
  static int32_t key(const char* k) { return zr::settings().read_int(k, 0); }

  zr::Engine engine;
  std::string printed;
};

TEST_F(DemoTest, FreshCareerLevelZeroOpensTheNextLevelAndPays) {
  const zorvo::DemoResult r = play({});
  ASSERT_EQ(r.exit_code, 0) << printed;
  EXPECT_EQ(r.levels_completed, 1);
  EXPECT_EQ(r.fares_picked, 1);
  EXPECT_EQ(r.fares_dropped, 1);
  EXPECT_TRUE(in_order(r.events, {"career level 1", "cut-scene call answered", "start pressed", "call answered",
                                  "fare 1 picked up", "fare 1 dropped", "coins 500", "level complete"}))
      << printed;
  EXPECT_EQ(count(r.events, "cut-scene call answered"), 1) << "the level opens with its phone call";
  EXPECT_EQ(count(r.events, "call answered"), 1) << "one answer per ring";
  EXPECT_EQ(key("LevelLock"), 2);
  EXPECT_EQ(key("Coins"), 500);
  EXPECT_EQ(key("CurrentLevel"), 0);
  // The printed lines carry the game time.
  EXPECT_NE(printed.find(" s] fare 1 picked up\n"), std::string::npos) << printed;
}

TEST_F(DemoTest, NextLeadsToTheTwoFareLevelWhichCompletesToo) {
  zorvo::DemoOptions options;
  options.levels = 2;
  const zorvo::DemoResult r = play(options);
  ASSERT_EQ(r.exit_code, 0) << printed;
  EXPECT_EQ(r.levels_completed, 2);
  EXPECT_EQ(r.fares_dropped, 3) << "one fare, then two";
  EXPECT_TRUE(in_order(r.events, {"career level 1", "level complete", "career level 2", "cut-scene call answered",
                                  "start pressed", "call answered",
                                  "fare 1 picked up", "fare 1 dropped", "fare 2 picked up", "fare 2 dropped", "coins 1000",
                                  "level complete"}))
      << printed;
  auto* m = Zorvo_GameManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->LevelCount, 1);
  EXPECT_EQ(m->PassangerCount, 2);
  // Level 2 was the highest open one: completing it opens level 3 and pays again.
  EXPECT_EQ(key("CurrentLevel"), 1);
  EXPECT_EQ(key("LevelLock"), 3);
  EXPECT_EQ(key("Coins"), 1000);
}

TEST_F(DemoTest, FreeModeGoesOnRoundItsRing) {
  zorvo::DemoOptions options;
  options.mode = 1;
  options.fares = 2;
  const zorvo::DemoResult r = play(options);
  ASSERT_EQ(r.exit_code, 0) << printed;
  auto* m = Zorvo_GameManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_GT(m->_freeModeLevelHandlers.size(), 2u);
  EXPECT_TRUE(in_order(r.events, {"free mode", "fare 1 picked up", "fare 1 dropped, next free-mode record 1",
                                  "fare 2 picked up", "fare 2 dropped, next free-mode record 2"}))
      << printed;
  EXPECT_EQ(m->FreeModeCount, 2);
  // The third record's fare is laid out: its passenger, its zone, the arrow on it.
  const FreeModeLevelHandler& third = m->_freeModeLevelHandlers[2];
  EXPECT_TRUE(third.Passanger->active());
  zr::Object* player = engine.find_with_tag("Player");
  ASSERT_NE(player, nullptr);
  auto* arrow = player->get_in_children<ArrowDirection>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->target.get(), third.PickPoint.get());
  zr::Object* zone = engine.find_with_tag("PickPoint");
  ASSERT_NE(zone, nullptr);
  EXPECT_LT(glm::length(zone->position() - third.PickPoint->position()), 0.01f);
  // Free mode saves nothing.
  EXPECT_EQ(key("Coins"), 0);
  EXPECT_EQ(key("LevelLock"), 0);
}

TEST_F(DemoTest, FailAndTimeLimitExitWithOne) {
  struct Case {
    const char* name;
    float cruise;       // m/s
    double time_limit;  // simulated seconds
    bool failed, timed_out;
  };
  const Case cases[] = {
      // Crawling, the level's 60 s run out before the pick-up.
      {"too slow for the level timer", 0.6f, 900, true, false},
      {"out of time", 12.0f, 8, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zr::settings().open_in_memory();
    zorvo::DemoOptions options;
    options.autopilot.cruise_speed = c.cruise;
    options.autopilot.corner_speed = std::min(c.cruise, options.autopilot.corner_speed);
    options.autopilot.creep_speed = std::min(c.cruise, options.autopilot.creep_speed);
    options.time_limit = c.time_limit;
    const zorvo::DemoResult r = play(options);
    EXPECT_EQ(r.exit_code, 1) << printed;
    EXPECT_EQ(r.failed, c.failed) << printed;
    EXPECT_EQ(r.timed_out, c.timed_out) << printed;
    EXPECT_EQ(r.levels_completed, 0);
    EXPECT_EQ(key("Coins"), 0);
  }
}

TEST_F(DemoTest, AClosedWindowStopsTheDemoAfterTheFrameItWasClosedIn) {
  zorvo::DemoOptions options;
  int frames_seen = 0;
  options.after_frame = [&] { return ++frames_seen < 30; };
  const zorvo::DemoResult r = play(options);
  EXPECT_EQ(frames_seen, 30);
  EXPECT_EQ(r.frames, 30);
  EXPECT_EQ(r.exit_code, 1) << "a demo cut short did not complete its level";
  EXPECT_EQ(r.levels_completed, 0);
}

}  // namespace
}  // namespace zorvo::test

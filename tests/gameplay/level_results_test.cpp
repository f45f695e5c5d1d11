// Stars from a level's own bands, the best time and stars kept under their own keys (the
// progress keys and the 500 coins untouched), and the complete panel's account of a run
// played by the autopilot on the real gameplay scene.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "autopilot/demo.h"
#include "game/register.h"
#include "gameplay/LevelResults.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/level_results.h"
#include "platform/core/engine.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"
#include "tests/support/fresh_state.h"

namespace zorvo::test {
namespace {

// Covers how a finished run is rated, stored and shown. The first tests call the rating and text
// functions directly, the next records runs in the settings store, and the last drives a level
// with the autopilot and reads the finished panel. Career stars grow with the share of time left,
// while stunt stars depend on staying within par times, so a larger number is better in one and
// worse in the other. The store is shared state and is reset at the start of each test that uses
// it.
TEST(Stars, CareerFromTheShareOfTimeLeftStuntFromPar) {
  const std::vector<float> shares{0.40f, 0.20f}, par{30, 45};
  struct Case {
    const char* name;
    int32_t got, want;
  };
  const Case cases[] = {
      {"half the time left", results::career_stars(30, 60, shares), 3},
      {"exactly the three-star share", results::career_stars(24, 60, shares), 3},
      {"just under it", results::career_stars(23.9f, 60, shares), 2},
      {"exactly the two-star share", results::career_stars(12, 60, shares), 2},
      {"a second to spare", results::career_stars(1, 60, shares), 1},
      {"a level with no bands of its own", results::career_stars(18, 60, {}), 3},
      {"a level with no time at all", results::career_stars(5, 0, shares), 1},
      {"within the first par", results::stunt_stars(30, par), 3},
      {"within the second", results::stunt_stars(44.9f, par), 2},
      {"past both", results::stunt_stars(45.1f, par), 1},
      {"a course with no par", results::stunt_stars(500, {}), 3},
      {"one par time only", results::stunt_stars(31, {30}), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Times are rounded to hundredths before they are split into minutes and seconds: 3599.999 becomes
// 60:00.00 and not 59:60.00. Minutes do not roll over into hours, and a negative time reads as
// zero.
TEST(Stars, TimesAndStarsAsThePlayerReadsThem) {
  EXPECT_EQ(results::time_text(65.3f), "1:05.30");
  EXPECT_EQ(results::time_text(0.004f), "0:00.00");
  EXPECT_EQ(results::time_text(-3), "0:00.00");
  EXPECT_EQ(results::time_text(3599.999f), "60:00.00");
  EXPECT_EQ(results::stars_text(2), "\u2605\u2605\u2606");
  EXPECT_EQ(results::stars_text(0), "\u2606\u2606\u2606");
}

TEST(BestRuns, KeptUnderTheirOwnKeysPerModeAndLevel) {
  zr::test::fresh_state();
  zr::settings().write_int("Coins", 500);
  zr::settings().write_int("LevelLock", 3);
  // A level without a stored run gives an empty result, so it cannot be mistaken for a best time
  // of zero.
  EXPECT_FALSE(results::best(0, 2));
  // The fields are mode, level, seconds and stars. Times are stored as whole hundredths, so 61.25
  // s becomes 6125.
  const results::Recorded first = results::record({0, 2, 61.25f, 2});
  EXPECT_TRUE(first.new_best);
  EXPECT_EQ(zr::settings().read_int(keys::BestTime(0, 2)), 6125);
  EXPECT_EQ(zr::settings().read_int(keys::BestStars(0, 2)), 2);
  // Slower with more stars cannot happen in one level, but the two bests are kept apart.
  const results::Recorded slower = results::record({0, 2, 70, 3});
  EXPECT_FALSE(slower.new_best);
  EXPECT_FLOAT_EQ(slower.best.seconds, 61.25f);
  EXPECT_EQ(slower.best.stars, 3);
  // Here the time improves while the stars drop from 3 to 1. Each best is updated by itself, so
  // the new time is stored and the three stars remain.
  const results::Recorded faster = results::record({0, 2, 58, 1});
  EXPECT_TRUE(faster.new_best);
  EXPECT_EQ(zr::settings().read_int(keys::BestTime(0, 2)), 5800);
  EXPECT_EQ(zr::settings().read_int(keys::BestStars(0, 2)), 3) << "stars never go down";
  EXPECT_FALSE(results::best(2, 2)) << "stunt level 3 is another level";
  EXPECT_EQ(keys::BestTime(2, 0), "BestTime2_0");
  // The progress keys are not the results' business.
  EXPECT_EQ(zr::settings().read_int("Coins"), 500);
  EXPECT_EQ(zr::settings().read_int("LevelLock"), 3);
  // A damaged store reads as something sensible.
  zr::settings().write_int(keys::BestTime(1, 0), -40);
  zr::settings().write_int(keys::BestStars(1, 0), 9);
  // Values out of range are limited when read: -40 hundredths becomes 0 s and 9 stars become 3.
  const auto damaged = results::best(1, 0);
  ASSERT_TRUE(damaged);
  EXPECT_EQ(damaged->seconds, 0);
  EXPECT_EQ(damaged->stars, 3);
}

std::string text_at(zr::Engine& e, const char* path) {
  zr::Object* o = e.find_path(path);
  const zr::Text* t = o ? o->get<zr::Text>() : nullptr;
  return t ? t->text : "<none>";
}
// True only for an object that exists and is active; a missing one counts as not shown.
bool shown(zr::Engine& e, const char* path) {
  zr::Object* o = e.find_path(path);
  return o && o->active();
}

TEST(CompletePanel, ShowsTheRunsTimeStarsBestAndWhatTheCoinsWereFor) {
  zr::test::fresh_state();
  zorvo::register_game_components();
  zr::Engine engine;
  zr::install_systems(engine, false);
  const char* box = "Canvas/Complete_Pannel/Box/";
  // The demo's autopilot drives with care: two stars on level 1 (three are for full pace).
  const int32_t stars = 2;
  // The settings store is kept between the two runs on purpose, because the second needs the stars
  // and coins left by the first.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "a run slower than the best");
    // Before the second run the best stands at a second: no run beats that.
    if (run == 1) zr::settings().write_int(keys::BestTime(0, 0), 100);
    DemoOptions options;
    options.level = 0;
    const DemoResult r = run_demo(engine, options, nullptr);
    ASSERT_EQ(r.exit_code, 0);
    const LevelResults* results = engine.find<LevelResults>();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->stars_earned(), stars);
    const std::string time = text_at(engine, (std::string(box) + "RunTime").c_str());
    // The panel text is compared with the time the results component reports, since the length of
    // an autopilot run is not fixed here.
    EXPECT_EQ(time, "Time " + results::time_text(results->run_seconds()));
    EXPECT_GT(results->run_seconds(), 10.0f);
    EXPECT_LT(results->run_seconds(), 60.0f) << "the level timer used, not the whole scene's time";
    EXPECT_EQ(text_at(engine, (std::string(box) + "Stars").c_str()), results::stars_text(stars));
    // In the first run the best is the run itself, so the five characters of "Time " are cut off
    // and the rest is reused. In the second, the planted 100 hundredths read as 0:01.00.
    const std::string best_time = run == 0 ? time.substr(5) : "0:01.00";
    EXPECT_EQ(text_at(engine, (std::string(box) + "Best").c_str()), "Best " + best_time + " " + results::stars_text(stars));
    // rfind with position 0 matches only at the start of the text. The check is for a prefix,
    // because the number of coins picked up on the way is left open.
    EXPECT_EQ(text_at(engine, (std::string(box) + "Pay").c_str()).rfind("Level +500   Coins picked up on the road +", 0), 0u);
    EXPECT_EQ(shown(engine, (std::string(box) + "NewBest").c_str()), run == 0);
    EXPECT_FALSE(shown(engine, (std::string(box) + "WatchReplay").c_str())) << "nothing recorded, nothing to watch";
    EXPECT_EQ(zr::settings().read_int("Coins"), 500 * (run + 1)) << "the level still pays its 500";
  }
  // The slower second run must leave the planted time in place, and the stars stay as the first
  // run stored them.
  EXPECT_EQ(zr::settings().read_int(keys::BestTime(0, 0)), 100);
  EXPECT_EQ(zr::settings().read_int(keys::BestStars(0, 0)), stars);
}

}  // namespace
}  // namespace zorvo::test

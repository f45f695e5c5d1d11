// Every level the menu offers, played by the autopilot through the menu's controls: each
// career level from the store a player has on reaching it (levels before it completed), the
// whole free-mode ring, every stunt level. Each prints the time and fuel it had left. A
// career level must be finished with a fifth of its time to spare, and a newcomer (the
// handicapped autopilot: slower, late on every button) must still finish it. The stars: the
// full autopilot earns three on every level, a newcomer at the keys one or two.
#include <algorithm>
#include <cstdio>
#include <set>

#include "autopilot/autopilot.h"
#include "frontend/house_ads_setup.h"
#include "gameplay/LevelResults.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/roles.h"
#include "platform/ads/house_ads.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/handling/newcomer_driver.h"

namespace zorvo::test {
namespace {

const std::string P = "Canvas/Panels/";
constexpr int kCareerLevels = 10;
constexpr int kStuntLevels = 10;
constexpr int kFreeFares = 8;
constexpr uint32_t kKeysSeeds = 5;

class LevelPlay : public FrontendTest {
 protected:
  LevelPlay() { fe::install_house_ads(); }
  ~LevelPlay() override {
    zr::use_recording_ads();
    engine.set_time_scale(1);
  }

  // From the menu's first screen to the chosen mode's level grid (or straight into free mode).
  void open_menu(const std::string& mode_button) {
    zr::settings().write_int("agree", 1);
    ASSERT_TRUE(load("Zorvo_Main"));
    frames(1);
    // After a few levels the menu may ask for a rating or show a promotion first.
    if (shown("Canvas/RatePanel")) tap("Canvas/RatePanel/Box/Later");
    if (shown("Canvas/PromoPanel")) tap("Canvas/PromoPanel/Box/Later");
    tap(P + "Start/Tap");
    tap(P + "Home/Play");
    tap(P + "Mode/" + mode_button);
  }
  void start_level(const std::string& grid, int level) {
    zr::Object* button = at(P + grid + "/Grid/Level" + std::to_string(level + 1));
    ASSERT_NE(button, nullptr) << "a button for level " << level + 1;
    ASSERT_TRUE(button->get<zr::Button>()->interactable) << "level " << level + 1 << " is open";
    tap(P + grid + "/Grid/Level" + std::to_string(level + 1));
    enter_gameplay();
  }
  void enter_gameplay() {
    if (shown("AdsHost/Card")) {
      seconds(2.1);
      tap("AdsHost/Card/Box/Close");
    }
    ASSERT_TRUE(run_until_scene("Zorvo_Lastscene", 8));
    frames(1);
  }
  bool panel_shown(const char* name) { return shown(std::string("Canvas/") + name); }
  static float fuel_left() {
    const Pedal* p = Pedal::inst.get();
    const zr::Image* gauge = p ? p->fuelimage.get() : nullptr;
    return gauge ? gauge->fill_amount() : -1.0f;
  }
  // Plays until the complete or fail panel shows; false when neither came in time. Notes
  // which phone-call cut scenes played on the way.
  template <class Driver>
  bool play(Driver& pilot, double max_seconds) {
    calls_seen_.clear();
    const bool ended = run_until(
        [&] {
          pilot.tick();
          for (int n = 1; n <= 8; ++n)
            if (shown("Calls/CallScene" + std::to_string(n))) calls_seen_.insert(n);
          return panel_shown("Complete_Pannel") || panel_shown("Fail_Pannel");
        },
        max_seconds);
    pilot.release_all();
    return ended && panel_shown("Complete_Pannel") && !panel_shown("Fail_Pannel");
  }

  // Career level `level` reached as a player reaches it: the levels before it completed.
  // Notes the time the level gives.
  void enter_career(int level) {
    zr::settings().write_int("LevelLock", level + 1);
    zr::settings().write_int("Coins", 500 * level);
    open_menu("Career");
    start_level("Career", level);
    Zorvo_GameManager* m = Zorvo_GameManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->LevelCount, level) << "the level chosen is the level played";
    ASSERT_NE(m->current_level(), nullptr);
    given_ = m->current_level()->Timer;
  }

  // One career level played by the autopilot.
  void career(int level, const zorvo::AutopilotSettings& settings, const char* who) {
    enter_career(level);
    if (HasFatalFailure()) return;
    Zorvo_GameManager* m = Zorvo_GameManager::Instance();
    const float given = given_;
    zorvo::Autopilot pilot(engine, settings);
    const bool done = play(pilot, 900);
    const LevelHandler* record = m->current_level();
    const float left = left_ = record->Timer;
    const LevelResults* results = engine.find<LevelResults>();
    stars_ = results ? results->stars_earned() : 0;
    std::printf("career level %2d (%s): %3.0f of %3.0f s left (%2.0f%%), fuel %3.0f%%, %d fares, %d station visits, %d stars\n",
                level + 1, who, left, given, 100.0 * left / given, 100.0 * fuel_left(), m->PassangerCount,
                pilot.errands(), stars_);
    const zr::Object* car = engine.find_with_tag("Player");
    ASSERT_TRUE(done) << "career level " << level + 1 << " completed by the " << who << " autopilot; the rickshaw ended at "
                      << (car ? car->position().x : 0) << ", " << (car ? car->position().z : 0) << " ("
                      << zorvo::Autopilot::phase_name(pilot.phase()) << ", " << pilot.failed_plans() << " failed plans)";
    EXPECT_EQ(static_cast<size_t>(m->PassangerCount), record->Passangers.size());
    EXPECT_EQ(key_value("LevelLock"), level + 2) << "the next level opens";
    EXPECT_EQ(key_value("Coins"), 500 * (level + 1)) << "500 coins a level";
    // Levels 1 to 8 open with their own phone call; 9 and 10 with none.
    if (level < 8) {
      EXPECT_EQ(calls_seen_, std::set<int>{level + 1}) << "the level's own opening call";
    } else {
      EXPECT_TRUE(calls_seen_.empty());
    }
    if (level == 3 || level == 8) {
      EXPECT_EQ(pilot.errands(), 1) << "the station visit the level asks for";
    }
  }
  // One career level driven with the four keys by a newcomer (tests/handling), as a new
  // player's session; the stars the level's bands give it.
  void career_by_keys(int level, uint32_t seed) {
    MenuExtras::new_run();
    enter_career(level);
    if (HasFatalFailure()) return;
    Zorvo_GameManager* m = Zorvo_GameManager::Instance();
    zr::test::NewcomerDriver driver(engine, *input, seed);
    const bool done = play(driver, 900);
    left_ = m->current_level()->Timer;
    const LevelResults* results = engine.find<LevelResults>();
    stars_ = results ? results->stars_earned() : 0;
    std::printf("career level %2d (keys newcomer, seed %u): %5.1f of %3.0f s left (%4.1f%%), %d stars\n", level + 1, seed,
                left_, given_, 100.0 * left_ / given_, stars_);
    ASSERT_TRUE(done) << "career level " << level + 1 << " finished by the newcomer at the keys, seed " << seed;
  }
  float given_ = 0, left_ = 0;
  int stars_ = 0;
  std::set<int> calls_seen_;
};

class CareerLevel : public LevelPlay, public ::testing::WithParamInterface<int> {};

TEST_P(CareerLevel, TheAutopilotFinishesItWithAFifthOfTheTimeToSpare) {
  const int level = GetParam();
  career(level, {}, "full");
  if (HasFatalFailure()) return;
  EXPECT_GE(left_, 0.2f * given_) << "finished with less than a fifth of the time";
  // It cruises at 43 km/h: a careful drive that knows the way, not the best one.
  EXPECT_EQ(stars_, 2) << "two stars for a careful drive";
}

// The autopilot with the gas held to the first rickshaw's top speed (55 km/h) on the straights:
// the run the three-star share of each level is set by. The keys-only newcomer drives at that
// speed too, but stops fully and corners late, and must stay under it.
zorvo::AutopilotSettings full_pace() {
  zorvo::AutopilotSettings s;
  s.cruise_speed = 15.3f;
  s.corner_speed = 5.5f;
  s.brake_decel = 3.5f;
  return s;
}

TEST_P(CareerLevel, TheAutopilotAtFullPaceEarnsThreeStars) {
  career(GetParam(), full_pace(), "full pace");
  if (HasFatalFailure()) return;
  EXPECT_EQ(stars_, 3) << "the level's star bands give the autopilot at full pace three stars";
}

TEST_P(CareerLevel, ANewcomerStillFinishesIt) {
  career(GetParam(), zorvo::AutopilotSettings::handicapped(), "newcomer");
  if (HasFatalFailure()) return;
  EXPECT_GE(stars_, 1);
  EXPECT_LE(stars_, 2) << "three stars are for a driver who knows the way";
}

TEST_P(CareerLevel, ANewcomerAtTheKeysEarnsOneOrTwoStars) {
  for (uint32_t seed = 1; seed <= kKeysSeeds; ++seed) {
    career_by_keys(GetParam(), seed);
    if (HasFatalFailure()) return;
    EXPECT_GE(stars_, 1) << "seed " << seed;
    EXPECT_LE(stars_, 2) << "seed " << seed << ": three stars are for a driver who knows the way";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CareerLevel, ::testing::Range(0, kCareerLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

class StuntLevel : public LevelPlay, public ::testing::WithParamInterface<int> {};

TEST_P(StuntLevel, TheAutopilotDrivesTheCourseToItsFinish) {
  const int level = GetParam();
  zr::settings().write_int("LevelLock2", level + 1);
  zr::settings().write_int("Coins", 0);
  open_menu("Stunt");
  start_level("Stunt", level);
  Zorvo_GameManager* m = Zorvo_GameManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->StuntLevelCount, level);
  zorvo::Autopilot pilot(engine);
  // What the course put the rickshaw through on the way.
  bool slow_motion = false;
  float highest = 0;
  const bool done = run_until(
      [&] {
        pilot.tick();
        slow_motion = slow_motion || engine.time_scale() == 0.3f;
        if (const zr::Object* car = engine.find_with_tag("Player")) highest = std::max(highest, car->position().y);
        return panel_shown("Complete_Pannel") || panel_shown("Fail_Pannel");
      },
      300) && !panel_shown("Fail_Pannel");
  pilot.release_all();
  const LevelResults* results = engine.find<LevelResults>();
  const int stars = results ? results->stars_earned() : 0;
  std::printf("stunt level %2d: %s in %5.1f s, %d stars, highest %4.1f m, fuel %3.0f%%\n", level + 1,
              done ? "finished" : "NOT finished", results ? results->run_seconds() : 0.0f, stars, highest, 100.0 * fuel_left());
  const zr::Object* car = engine.find_with_tag("Player");
  ASSERT_TRUE(done) << "stunt level " << level + 1 << ": the rickshaw ended at " << (car ? car->position().x : 0) << ", "
                    << (car ? car->position().y : 0) << ", " << (car ? car->position().z : 0) << " ("
                    << zorvo::Autopilot::phase_name(pilot.phase()) << ")";
  EXPECT_TRUE(slow_motion) << "the jump in slow motion";
  EXPECT_GT(highest, 1.2f) << "off the ground over a ramp";
  EXPECT_EQ(key_value("LevelLock2"), level + 2);
  EXPECT_EQ(key_value("Coins"), 500);
  EXPECT_EQ(stars, 3) << "the course's par times give the autopilot three stars";
}

INSTANTIATE_TEST_SUITE_P(Levels, StuntLevel, ::testing::Range(0, kStuntLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

TEST_F(LevelPlay, TheFreeRingGoesRoundAllItsFaresAndBackToTheFirst) {
  open_menu("Free");
  enter_gameplay();
  Zorvo_GameManager* m = Zorvo_GameManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->_freeModeLevelHandlers.size(), static_cast<size_t>(kFreeFares));
  zorvo::Autopilot pilot(engine);
  int served = 0;
  int32_t record = m->FreeModeCount;
  const bool round = run_until(
      [&] {
        pilot.tick();
        if (m->FreeModeCount != record) {
          const FreeModeLevelHandler& r = m->_freeModeLevelHandlers[static_cast<size_t>(record)];
          std::printf("free fare %d (%s): %3.0f s left, fuel %3.0f%%\n", record + 1, r.Name.c_str(), r.Time,
                      100.0 * fuel_left());
          EXPECT_GT(r.Time, 0.0f) << r.Name;
          record = m->FreeModeCount;
          ++served;
        }
        return served == kFreeFares || panel_shown("Fail_Pannel");
      },
      2400);
  pilot.release_all();
  ASSERT_TRUE(round) << "served " << served << " of " << kFreeFares;
  EXPECT_FALSE(panel_shown("Fail_Pannel"));
  EXPECT_EQ(m->FreeModeCount, 0) << "back at the first fare";
  EXPECT_EQ(key_value("Coins"), 0) << "free mode pays nothing";
}

}  // namespace
}  // namespace zorvo::test

// Every career level driven by a newcomer at the keyboard (newcomer_driver.h), five times
// with different seeds, in the first rickshaw and in the fastest. The first must finish
// every level every time with at least 15% of the time left; the fastest, being harder to
// hold, at least four runs in five. Each run prints its time left, tips and pavement hits.
#include <cstdio>
#include <string>

#include "frontend/house_ads_setup.h"
#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/roles.h"
#include "platform/ads/house_ads.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/handling/newcomer_driver.h"

namespace zorvo::test {
namespace {

constexpr int kCareerLevels = 10;
constexpr int kSeeds = 5;
constexpr int kFastest = 4;
const std::string P = "Canvas/Panels/";

struct Outcome {
  bool finished = false;
  float left = 0, given = 0;
  int tips = 0, pavement = 0;
  int hurdles_left = 0;
  float fuel = 0;
};

class NewcomerCareer : public FrontendTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  NewcomerCareer() { fe::install_house_ads(); }
  ~NewcomerCareer() override {
    zr::use_recording_ads();
    engine.set_time_scale(1);
  }

  // The level reached as a player reaches it, in the chosen (bought) rickshaw.
  Outcome play(int level, int vehicle, uint32_t seed) {
    Outcome run;
    // Each run as a new player's session: the ads' pacing starts afresh.
    MenuExtras::new_run();
    zr::settings().write_int("agree", 1);
    zr::settings().write_int("LevelLock", level + 1);
    zr::settings().write_int("Coins", 500 * level);
    zr::settings().write_int(("Weapons" + std::to_string(vehicle)).c_str(), 0);
    zr::settings().write_int("SelectedWeapon", vehicle);
    if (!load("Zorvo_Main")) return run;
    frames(1);
    // The menu may ask for a rating or suggest another mode on the way: not now.
    auto through = [&](const std::string& control) {
      for (const char* later : {"Canvas/RatePanel/Box/Later", "Canvas/PromoPanel/Box/Later"})
        if (shown(later)) tap(later);
      tap(control);
    };
    // The title card, unless the menu opened past it.
    frames(30);
    if (!shown(P + "Home/Play")) through(P + "Start/Tap");
    through(P + "Home/Play");
    through(P + "Mode/Career");
    through(P + "Career/Grid/Level" + std::to_string(level + 1));
    // A full-screen card may come first (its close works after 2 s).
    for (int i = 0; i < 600 && engine.scene_name() != "Zorvo_Lastscene"; ++i) {
      if (shown("AdsHost/Card")) {
        seconds(2.1);
        tap("AdsHost/Card/Box/Close");
      }
      frames(1);
    }
    EXPECT_EQ(engine.scene_name(), "Zorvo_Lastscene") << "level " << level + 1 << " did not start";
    if (engine.scene_name() != "Zorvo_Lastscene") return run;
    frames(1);
    Zorvo_GameManager* m = Zorvo_GameManager::Instance();
    if (!m || !m->current_level()) return run;
    run.given = m->current_level()->Timer;
    zr::test::NewcomerDriver driver(engine, *input, seed);
    auto panel = [&](const char* name) { return shown(std::string("Canvas/") + name); };
    run_until(
        [&] {
          driver.tick();
          return panel("Complete_Pannel") || panel("Fail_Pannel");
        },
        900);
    driver.release_all();
    run.finished = panel("Complete_Pannel") && !panel("Fail_Pannel");
    run.left = m->current_level()->Timer;
    run.tips = driver.tips();
    run.pavement = driver.pavement_hits();
    if (const auto* taxi = Taxi_Handler::instance()) run.hurdles_left = taxi->hit_counter;
    if (const Pedal* pedal = Pedal::inst.get(); pedal && pedal->fuelimage) run.fuel = pedal->fuelimage->fill_amount();
    return run;
  }
};

TEST_P(NewcomerCareer, FinishesWithTimeToSpare) {
  const auto [level, vehicle] = GetParam();
  int good = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const Outcome r = play(level, vehicle, static_cast<uint32_t>(seed));
    const bool spare = r.finished && r.left >= 0.15f * r.given;
    good += spare ? 1 : 0;
    std::printf("newcomer | level %2d | vehicle %d | seed %d | %-8s | %3.0f of %3.0f s left (%3.0f%%) | tips %d | pavement %2d | hurdle hits left %d | fuel %3.0f%%\n",
                level + 1, vehicle, seed, r.finished ? "finished" : "FAILED", r.left, r.given,
                r.given > 0 ? 100.0 * r.left / r.given : 0.0, r.tips, r.pavement, r.hurdles_left, 100.0 * r.fuel);
  }
  if (vehicle == 0)
    EXPECT_EQ(good, kSeeds) << "the first rickshaw: every run with 15% of the time left";
  else
    EXPECT_GE(good, kSeeds - 1) << "the fastest rickshaw: four runs in five with 15% of the time left";
}

INSTANTIATE_TEST_SUITE_P(Levels, NewcomerCareer,
                         ::testing::Combine(::testing::Range(0, kCareerLevels), ::testing::Values(0, kFastest)),
                         [](const auto& info) {
                           return "Level" + std::to_string(std::get<0>(info.param) + 1) + "Vehicle" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace zorvo::test

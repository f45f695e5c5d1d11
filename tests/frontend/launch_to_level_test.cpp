// The whole way a new player goes, through the on-screen controls only (finger taps at
// the controls' centres; the autopilot drives with the driving buttons): consent, career,
// level 1 completed, MENU, level 2 open, the green rickshaw too dear for one level's coins
// and bought with three levels' coins, selected, and the next level spawns it.
#include "autopilot/autopilot.h"
#include "frontend/house_ads_setup.h"
#include "gameplay/Zorvo_GameManager.h"
#include "platform/ads/house_ads.h"
#include "tests/frontend/frontend_fixture.h"

namespace zorvo::test {
namespace {

const std::string P = "Canvas/Panels/";

class LaunchToLevelTest : public FrontendTest {
 protected:
  LaunchToLevelTest() { fe::install_house_ads(); }
  ~LaunchToLevelTest() override { zr::use_recording_ads(); }
  // A house card may come up on a loading panel; a player waits for its close control.
  void close_card_if_shown() {
    if (!shown("AdsHost/Card")) return;
    seconds(2.1);
    tap("AdsHost/Card/Box/Close");
  }
};

TEST_F(LaunchToLevelTest, FreshStartToASecondVehicleBoughtWithTheCoinsOfThreeLevels) {
  ASSERT_TRUE(load(engine.build_list().at(0)));
  frames(1);
  tap("Canvas/Privacy/Box/Agree");
  ASSERT_TRUE(run_until_scene("Zorvo_Main", 15));
  frames(1);
  tap(P + "Start/Tap");
  tap(P + "Home/Play");
  tap(P + "Mode/Career");
  tap(P + "Career/Grid/Level1");
  close_card_if_shown();
  ASSERT_TRUE(run_until_scene("Zorvo_Lastscene", 7));
  frames(1);

  {
    zorvo::Autopilot pilot(engine);
    const bool done = run_until(
        [&] {
          pilot.tick();
          return shown("Canvas/Complete_Pannel");
        },
        600);
    ASSERT_TRUE(done) << "the autopilot completes career level 1";
    pilot.release_all();
  }
  EXPECT_EQ(key_value("LevelLock"), 2);
  const int32_t coins = key_value("Coins");
  EXPECT_GE(coins, 500);
  frames(1);
  tap("Canvas/Complete_Pannel/Box/Menu");
  ASSERT_TRUE(run_until_scene("Zorvo_Main", 2));
  frames(1);
  EXPECT_EQ(at("Canvas/TopBar/CoinsText")->get<zr::Text>()->text, std::to_string(coins));
  if (shown("Canvas/PromoPanel")) tap("Canvas/PromoPanel/Box/Later");
  tap(P + "Start/Tap");
  tap(P + "Home/Play");
  tap(P + "Mode/Career");
  zr::Object* level2 = at(P + "Career/Grid/Level2");
  EXPECT_FALSE(level2->child(0)->active_self()) << "level 2 shows open";
  EXPECT_TRUE(level2->get<zr::Button>()->interactable);
  tap(P + "Career/Back");
  tap(P + "Mode/Back");

  // One level's coins do not buy the green rickshaw yet.
  tap(P + "Home/Garage");
  tap(P + "Garage/Right");
  ASSERT_TRUE(shown(P + "Garage/Buy"));
  const int32_t price = key_value("Weapons1");
  ASSERT_GT(price, coins);
  tap(P + "Garage/Buy");
  EXPECT_TRUE(shown(P + "Garage/Message")) << "not enough coins";
  EXPECT_EQ(key_value("Weapons1"), price);
  // Two more levels played (their coins written as their completions write them); the
  // menu shown again reads the balance afresh.
  zr::settings().write_int("Coins", coins + 1000);
  ASSERT_GE(coins + 1000, price);
  ASSERT_TRUE(load("Zorvo_Main"));
  frames(1);
  if (shown("Canvas/PromoPanel")) tap("Canvas/PromoPanel/Box/Later");
  tap(P + "Start/Tap");
  tap(P + "Home/Garage");
  tap(P + "Garage/Right");
  ASSERT_TRUE(shown(P + "Garage/Buy"));
  tap(P + "Garage/Buy");
  EXPECT_EQ(key_value("Weapons1"), 0);
  EXPECT_EQ(key_value("Coins"), coins + 1000 - price);
  tap(P + "Garage/Select");
  EXPECT_EQ(key_value("SelectedWeapon"), 1);
  tap(P + "Garage/Back");

  tap(P + "Home/Play");
  tap(P + "Mode/Career");
  tap(P + "Career/Grid/Level2");
  close_card_if_shown();
  ASSERT_TRUE(run_until_scene("Zorvo_Lastscene", 7));
  frames(2);
  auto* m = engine.find<Zorvo_GameManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->VehiclesCount, 1);
  zr::Object* player = engine.find_with_tag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name(), m->Vehicles.at(1)->name()) << "the green rickshaw is the one spawned";
}

}  // namespace
}  // namespace zorvo::test

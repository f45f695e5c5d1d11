// The offline house-ads service and its view: the 3-minute rule and the first career
// level, the close control after 2 s of real time, game time and sound held without the
// time scale being written, taps that open the menu's own panels, the configuration file,
// and banners that keep clear of the driving controls, the timer and the pause button.
#include "frontend/HouseAdsView.h"
#include "frontend/MenuFocus.h"
#include "frontend/Zorvo_mainmenu.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/service_config.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_file.h"
#include "tests/frontend/frontend_fixture.h"

namespace zorvo::test {
namespace {

// The second field names the menu panel a promotion leads to. The card test further down branches
// on "stunt" and asserts "garage" for the rest, so a new target needs a branch there as well.
const std::vector<zr::HousePromo> kPromos = {{"STUNTS", "stunt"}, {"GARAGE", "garage"}};

// Swaps the recording ads service for a real HouseAds in each test, so the tests can ask the
// service about its state while the scenes draw it.
class HouseAdsTest : public FrontendTest {
 protected:
  // The raw pointer is taken before the move: set_ads takes over the unique_ptr, and s is null
  // afterwards.
  HouseAdsTest() {
    auto s = std::make_unique<zr::HouseAds>(kPromos);
    house = s.get();
    zr::set_ads(std::move(s));
  }
  // Puts the recording service back, so that a test from another fixture does not run with this
  // one's promotions.
  ~HouseAdsTest() override { zr::use_recording_ads(); }
  // The splash scene's kept ads canvas, then the menu, as a player arrives there.
  void arrive_at_menu() {
    // Consent is stored before the splash loads, so the scene moves on by itself and no tap on the
    // privacy box is needed. A failed ASSERT below leaves only this helper; the calling test goes
    // on.
    zr::settings().write_int("agree", 1);
    ASSERT_TRUE(load("Zorvo_Splash"));
    ASSERT_TRUE(run_until_scene("Zorvo_Main", 15));
    frames(1);
  }
  // Moves the service's own clock without running frames, so minutes of play cost nothing and the
  // scene stays as it was. The fixture's seconds() runs the engine and brings the open card nearer
  // to closing too.
  void play_for(double s) { house->advance(s); }
  zr::HouseAds* house = nullptr;
};

// The requests come at 0 s, 179.9 s and 180.1 s of play, on both sides of the 180 s limit, and
// once more right after the card closes. Only the third opens a card, hence the count of 1 at the
// end.
TEST_F(HouseAdsTest, AtMostOneCardEveryThreeMinutesOfPlayCountedFromLaunch) {
  house->show_interstitial();
  EXPECT_FALSE(house->card_open()) << "not in the first three minutes";
  play_for(179.9);
  house->show_interstitial();
  EXPECT_FALSE(house->card_open());
  play_for(0.2);
  house->show_interstitial();
  ASSERT_TRUE(house->card_open());
  house->advance(2);
  ASSERT_TRUE(house->close_card());
  house->show_interstitial();
  EXPECT_FALSE(house->card_open()) << "the count starts again when a card closes";
  EXPECT_EQ(house->cards_shown(), 1);
}

// 1.9 s is refused and the next 0.1 s brings the total to 2 s, so reaching the limit is enough. A
// refused close_card leaves the card open, which lets the same card be closed afterwards.
TEST_F(HouseAdsTest, TheCloseControlWorksAfterTwoSecondsOfRealTime) {
  play_for(200);
  house->show_interstitial();
  ASSERT_TRUE(house->card_open());
  house->advance(1.9);
  EXPECT_FALSE(house->can_close());
  EXPECT_FALSE(house->close_card());
  house->advance(0.1);
  EXPECT_TRUE(house->close_card());
  EXPECT_FALSE(house->card_open());
}

TEST_F(HouseAdsTest, TheMasterSwitchOffShowsNothing) {
  house->set_enabled(false);
  // With 200 s played the three-minute rule would allow a card, so only the switch can be what
  // holds it back.
  play_for(200);
  house->show_interstitial();
  house->show_small_banner(zr::BannerPosition::Bottom);
  EXPECT_FALSE(house->card_open());
  EXPECT_FALSE(house->small_banner());
}

TEST_F(HouseAdsTest, ACardHoldsGameTimeAndSoundAndNeverUnpausesAPausedGame) {
  arrive_at_menu();
  auto* music = at("Music")->get<zr::AudioSource>();
  ASSERT_TRUE(music->is_playing());
  // Runs once with the game going and once with it paused. Each round needs its own 200 s, because
  // closing the first round's card starts the count again.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    engine.set_time_scale(scale);
    play_for(200);
    house->show_interstitial();
    ASSERT_TRUE(house->card_open());
    // Taken after the card opens and before any frame runs, so even one frame of game time let
    // through would show as a difference.
    const double t0 = engine.time().time;
    seconds(1);
    EXPECT_DOUBLE_EQ(engine.time().time, t0) << "game time stands still";
    EXPECT_TRUE(music->is_paused());
    EXPECT_TRUE(shown("AdsHost/Card"));
    EXPECT_FALSE(at("AdsHost/Card/Box/Close")->get<zr::Button>()->interactable);
    // 1 + 1.1 = 2.1 s since the card opened, past the 2 s limit although game time has not moved:
    // the wait runs on real time.
    seconds(1.1);
    EXPECT_TRUE(at("AdsHost/Card/Box/Close")->get<zr::Button>()->interactable);
    tap("AdsHost/Card/Box/Close");
    EXPECT_FALSE(shown("AdsHost/Card"));
    EXPECT_FLOAT_EQ(engine.time_scale(), scale) << "the scale is never written";
    EXPECT_FALSE(engine.pause_held());
    frames(2);
    EXPECT_EQ(music->is_paused(), scale == 0) << "the music plays on, unless the game itself stands still";
    // At scale 1 the clock must have moved on after two frames; at scale 0 it must still read t0.
    EXPECT_EQ(engine.time().time > t0, scale > 0);
  }
}

TEST_F(HouseAdsTest, EscapeClosesACardOnceItMayCloseAndReachesNothingBelow) {
  arrive_at_menu();
  // Leaves the title for the home panel, where Escape opens the exit dialog. Without this step the
  // checks that the dialog stays shut would prove little.
  tap("Canvas/Panels/Start/Tap");
  play_for(200);
  house->show_interstitial();
  frames(1);
  key("Escape");
  EXPECT_TRUE(house->card_open()) << "too early";
  EXPECT_FALSE(shown("Canvas/ExitDialog")) << "the key stays with the card";
  seconds(2);
  key("Escape");
  EXPECT_FALSE(house->card_open());
  // The press that closes the card must not also act on the menu; it takes another press to open
  // the dialog.
  EXPECT_FALSE(shown("Canvas/ExitDialog"));
  key("Escape");
  EXPECT_TRUE(shown("Canvas/ExitDialog")) << "with no card the menu has the key again";
}

TEST_F(HouseAdsTest, NoCardDuringTheFirstCareerLevel) {
  arrive_at_menu();
  ASSERT_TRUE(load("Zorvo_Lastscene"));
  frames(1);
  // 600 s is far beyond the three-minute limit, so a refusal at the first pause can only come from
  // the career level.
  play_for(600);
  engine.find<Zorvo_GamePannels>()->GamePause();
  EXPECT_FALSE(house->card_open()) << "career level 1";
  engine.find<Zorvo_GamePannels>()->Resume();
  // CurrentLevel counts from zero, so 1 is the second career level. Until this line the test has
  // written no level, which counts as the first.
  zr::settings().write_int("CurrentLevel", 1);
  engine.find<Zorvo_GamePannels>()->GamePause();
  EXPECT_TRUE(house->card_open()) << "career level 2";
}

TEST_F(HouseAdsTest, ATapOnTheCardOpensTheMenusPanelNeverAPage) {
  arrive_at_menu();
  play_for(200);
  house->show_interstitial();
  ASSERT_TRUE(house->card_open());
  // Kept as a copy, because it is compared after the tap has closed the card.
  const std::string opens = house->card_promo().opens;
  frames(1);
  tap("AdsHost/Card/Box");
  EXPECT_TRUE(house->card_open()) << "not before the close control is usable";
  seconds(2.1);
  tap("AdsHost/Card/Box");
  EXPECT_FALSE(house->card_open());
  if (opens == "stunt") {
    EXPECT_TRUE(shown("Canvas/Panels/Stunt"));
    EXPECT_EQ(key_value("Mode"), 2);
  } else {
    ASSERT_EQ(opens, "garage");
    EXPECT_TRUE(shown("Canvas/Panels/Garage"));
    // The garage opens on vehicle 1, one that is still for sale, rather than on the owned vehicle
    // 0, so the Buy button is at hand at once.
    EXPECT_TRUE(shown("Showroom/VehicleRoot/Vehicle1"));
    EXPECT_TRUE(shown("Canvas/Panels/Garage/Buy"));
  }
  EXPECT_TRUE(opened.empty()) << "a promotion never opens a page";
}

TEST_F(HouseAdsTest, TheServiceConfigurationIsHttpsOnlyAndNamesTheFieldAtFault) {
  zr::reload_service_config();
  const zr::ServiceConfig& shipped = zr::service_config();
  EXPECT_FALSE(shipped.ad_unit_ids.app_id.empty());
  for (const char* name : {"privacy", "privacy_taxi", "store", "developer"}) {
    ASSERT_TRUE(shipped.links.count(name)) << name;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(shipped.links.at(name).rfind("https://", 0), 0u);
  }
  EXPECT_FALSE(shipped.house_ads.empty());

  struct Case {
    const char* text;
    const char* field;
  };
  // Each row breaks one thing: the scheme, a space in the host, a value of the wrong type (twice),
  // a page where a panel name belongs, a missing text, and text that is not JSON. List entries are
  // named by their index, as in house_ads[0].
  const Case bad[] = {
      {R"({"links": {"privacy": "http://zorvo.example/p"}})", "links.privacy"},
      {R"({"links": {"store": "https://bad host/"}})", "links.store"},
      {R"({"links": {"store": 5}})", "links.store"},
      {R"({"ad_unit_ids": {"app_id": 7}})", "ad_unit_ids.app_id"},
      {R"({"house_ads": [{"text": "x", "opens": "https://zorvo.example"}]})", "house_ads[0].opens"},
      {R"({"house_ads": [{"opens": "garage"}]})", "house_ads[0].text"},
      {"not json", "(file)"},
  };
  for (const Case& c : bad) {
    zr::ServiceConfig out;
    std::string error;
    EXPECT_FALSE(zr::parse_service_config("config/services.json", c.text, &out, &error)) << c.text;
    // The message must hold the file name and then the path of the field. Text that does not parse
    // has no field to name and is reported as "(file)".
    EXPECT_NE(error.find("config/services.json: " + std::string(c.field)), std::string::npos) << error;
  }
}

TEST_F(HouseAdsTest, BannersKeepClearOfTheDrivingControlsTheTimerAndThePauseButton) {
  arrive_at_menu();
  ASSERT_TRUE(load("Zorvo_Lastscene"));
  frames(1);
  // Everything a banner must not cover, shown as in play.
  for (const char* p : {"Canvas/VehicleControls", "Canvas/Time", "Canvas/PauseButton"}) at(p)->set_active(true);
  ASSERT_TRUE(house->small_banner()) << "the run's strip from the splash";
  engine.find<Zorvo_GamePannels>()->GamePause();  // the pause panel's big banner
  frames(1);
  ASSERT_TRUE(house->medium_banner());
  ASSERT_TRUE(shown("AdsHost/Strip"));
  ASSERT_TRUE(shown("AdsHost/Panel"));
  const zr::Vec2 screen = zr::ui::screen_size();
  // The comparisons are strict, so rectangles that only touch do not overlap: with a from 0 to 10
  // and b starting at 10, 10 < 10 is false.
  auto overlap = [&](const zr::ScreenRect& a, const zr::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  std::vector<zr::Object*> keep_clear = {at("Canvas/Time"), at("Canvas/PauseButton")};
  for (const char* c : {"Left", "Right", "Brake", "Gas"}) keep_clear.push_back(at(std::string("Canvas/VehicleControls/") + c));
  const zr::ScreenRect strip = zr::ui::screen_rect(*at("AdsHost/Strip"), screen);
  const zr::ScreenRect panel = zr::ui::screen_rect(*at("AdsHost/Panel"), screen);
  EXPECT_FALSE(overlap(strip, panel)) << "two banners on one side stack";
  for (zr::Object* o : keep_clear) {
    const zr::ScreenRect r = zr::ui::screen_rect(*o, screen);
    EXPECT_FALSE(overlap(strip, r)) << o->path();
    EXPECT_FALSE(overlap(panel, r)) << o->path();
  }
  // The result and pause panels' boxes stay usable too.
  for (const char* p : {"Canvas/Pause_Pannel/Box", "Canvas/Fail_Pannel/Box", "Canvas/Complete_Pannel/Box"}) {
    // Only the pause panel has been opened here; the fail and complete boxes are measured from
    // their layout, against the banners now on screen.
    const zr::ScreenRect box = zr::ui::screen_rect(*at(p), screen);
    EXPECT_FALSE(overlap(panel, box)) << p;
    EXPECT_FALSE(overlap(strip, box)) << p;
  }
  engine.find<Zorvo_GamePannels>()->Resume();
  frames(1);
  EXPECT_FALSE(house->medium_banner()) << "the banner goes with its panel";
  EXPECT_TRUE(house->small_banner());
}

TEST_F(HouseAdsTest, MenuBannersCoverNoControlOfAnyPanel) {
  arrive_at_menu();
  ASSERT_TRUE(house->small_banner());
  auto* menu = engine.find<Zorvo_mainmenu>();
  auto* focus = engine.find<MenuFocus>();
  const zr::Vec2 screen = zr::ui::screen_size();
  auto overlap = [](const zr::ScreenRect& a, const zr::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  // Collects the banners on screen at the moment of the call and compares each with every control
  // the focus can reach, so it needs a frame run after the last change of panel.
  auto check = [&](const std::string& where) {
    std::vector<zr::ScreenRect> banners;
    for (const char* b : {"AdsHost/Strip", "AdsHost/Panel"})
      if (shown(b)) banners.push_back(zr::ui::screen_rect(*at(b), screen));
    for (zr::Object* c : focus->reachable()) {
      // Controls of the ads canvas itself are left out, as one that lies inside a banner would
      // always overlap it.
      if (c->path().rfind("AdsHost", 0) == 0) continue;
      for (const auto& r : banners) EXPECT_FALSE(overlap(r, zr::ui::screen_rect(*c, screen))) << where << ": " << c->path();
    }
  };
  for (const auto& p : menu->MainMenuPannels) {
    menu->EnablePannel(p.get());
    menu->GunSelection_Right();  // the garage's buy and select controls shown in turn
    frames(1);
    check(p->name());
  }
  menu->EnablePannel(at("Canvas/Panels/Home"));
  at("Canvas/ExitDialog")->set_active(true);
  frames(1);
  // Without the big banner on screen the check below would have less to compare and could pass
  // without testing it.
  ASSERT_TRUE(shown("AdsHost/Panel"));
  check("exit dialog");
}

}  // namespace
}  // namespace zorvo::test

// The main menu scene through its controls: start-up, the level grids' unlock, the level
// start with its loading panel, modes, music, pages, the exit dialog, keyboard reach, and
// the extras (rating prompt, promotion panel).
#include "frontend/MenuExtras.h"
#include "frontend/MenuFocus.h"
#include "frontend/MusicSwitch.h"
#include "frontend/Zorvo_mainmenu.h"
#include "gameplay/Zorvo_GameManager.h"
#include "platform/audio/audio_source.h"
#include "platform/services/quit.h"
#include "tests/frontend/frontend_fixture.h"

namespace zorvo::test {
namespace {

// A plain character pointer, so uses wrap it in std::string before adding to it; two pointers
// cannot be added with +.
constexpr const char* P = "Canvas/Panels/";

// Drives the menu scene mainly by taps and reads the results from the components and the settings
// store. The scene can be loaded several times within one test, which stands for a player coming
// back to the menu.
class MenuTest : public FrontendTest {
 protected:
  // Looked up afresh at each call, because open_menu loads the scene again and a component pointer
  // kept from before belongs to the old one.
  Zorvo_mainmenu* menu() { return at("Manager")->get<Zorvo_mainmenu>(); }
  // The one frame after loading lets the scene's start-up finish before a test reads or taps
  // anything.
  void open_menu() {
    ASSERT_TRUE(load("Zorvo_Main"));
    frames(1);
  }
  // Expects the title's start panel to be up, so it goes straight after open_menu.
  void to_modes() {
    tap(std::string(P) + "Start/Tap");
    tap(std::string(P) + "Home/Play");
  }
  // Whether a level button looks and acts open.
  struct Look {
    // An open level has overlay false and the other two true; a locked one has all three the other
    // way round.
    bool overlay, raycast, interactable;
  };
  static Look look(zr::Object* b) {
    // The lock overlay is found by position, as the button's first child, so putting another child
    // before it in the scene would break this.
    return {b->child(0)->active_self(), b->get<zr::Image>()->raycast_target, b->get<zr::Button>()->interactable};
  }
};

TEST_F(MenuTest, StartUpShowsTheStartPanelTheCoinsAndResetsTheTimeScale) {
  zr::settings().write_int("Coins", 1234);
  // Set before the scene loads, so the scale of 1 read below must come from the menu's own
  // start-up.
  engine.set_time_scale(0);  // left paused by the gameplay scene
  open_menu();
  EXPECT_FLOAT_EQ(engine.time_scale(), 1);
  EXPECT_TRUE(shown(std::string(P) + "Start"));
  EXPECT_FALSE(shown(std::string(P) + "Home"));
  EXPECT_EQ(at("Canvas/TopBar/CoinsText")->get<zr::Text>()->text, "1234");
  EXPECT_EQ(menu()->coinsMainMenu, 1234);
  EXPECT_EQ(menu()->index, 0);
  // The title's turntable carries the rickshaw the next drive takes (vehicle 0 here).
  for (size_t k = 0; k < menu()->Players.size(); ++k) EXPECT_EQ(menu()->Players[k]->active_self(), k == 0) << k;
}

TEST_F(MenuTest, EveryLevelRecordAndVehicleTemplateOfTheGameplaySceneHasItsControl) {
  ASSERT_TRUE(load("Zorvo_Lastscene"));
  const auto* m = engine.find<Zorvo_GameManager>();
  ASSERT_NE(m, nullptr);
  // The counts are copied out while the gameplay scene is loaded, since open_menu replaces that
  // scene and m with it.
  const size_t careers = m->_levelHandler.size(), stunts = m->_stuntmode.size(), vehicles = m->Vehicles.size();
  open_menu();
  EXPECT_EQ(menu()->Levels.size(), careers);
  EXPECT_EQ(menu()->Stunt_Level.size(), stunts);
  EXPECT_EQ(menu()->Players.size(), vehicles);
  EXPECT_EQ(menu()->Specifications.size(), vehicles);
  EXPECT_EQ(menu()->weaponCost.size(), vehicles);
}

// For each stored count, checks three things: the value left in the store, how many buttons open,
// and that each button's overlay, raycast and interactable flags agree.
TEST_F(MenuTest, UnlockOpensTheStoredCountAndNeverLocks) {
  struct Case {
    const char* lock_key;
    int32_t stored;  // kAbsent: absent
    const char* mode_button;
    bool stunt;
  };
  // Marks a case where the key is not written at all. Being below 1, it also takes the same path
  // as -1 and -7 in the expectations below: one open level, and a 1 in the store.
  constexpr int32_t kAbsent = INT32_MIN;
  const Case cases[] = {
      {"LevelLock", kAbsent, "Career", false}, {"LevelLock", 1, "Career", false}, {"LevelLock", 99, "Career", false},
      {"LevelLock2", kAbsent, "Stunt", true},  {"LevelLock2", 99, "Stunt", true},
      // A stored value below 1 reads as one open level, and is put right.
      {"LevelLock", -1, "Career", false},      {"LevelLock2", -7, "Stunt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lock_key) + " = " + std::to_string(c.stored));
    // A new empty store for each case, so that a count written by one case cannot open levels in
    // the next.
    zr::settings().open_in_memory();
    if (c.stored != kAbsent) zr::settings().write_int(c.lock_key, c.stored);
    zr::settings().write_int("RatePrompted", 1);  // the rating prompt is asked elsewhere
    open_menu();
    to_modes();
    tap(std::string(P) + "Mode/" + c.mode_button);
    // Values below 1 are replaced by 1, but 99 stays 99: a count beyond the list is not cut down
    // in the store.
    EXPECT_EQ(key_value(c.lock_key), c.stored < 1 ? 1 : c.stored);
    const auto& buttons = c.stunt ? menu()->Stunt_Level : menu()->Levels;
    // The expected number of open buttons: 99 gives the length of the list, while -7 and an absent
    // key give 1. The upper bound keeps the count within the buttons there are.
    const size_t open = std::min<size_t>(c.stored < 1 ? 1 : static_cast<size_t>(c.stored), buttons.size());
    for (size_t k = 0; k < buttons.size(); ++k) {
      const Look l = look(buttons[k].get());
      const bool want_open = k < open;
      EXPECT_EQ(l.overlay, !want_open) << k;
      EXPECT_EQ(l.raycast, want_open) << k;
      EXPECT_EQ(l.interactable, want_open) << k;
    }
  }
}

TEST_F(MenuTest, OpenLevelsShowTheirBestStars) {
  for (const bool stunt : {false, true}) {
    SCOPED_TRACE(stunt ? "stunt" : "career");
    zr::settings().open_in_memory();
    // The mode is part of the key, so the career record for the second level is BestStars0_1 and
    // the stunt one BestStars2_1. The number after the underscore counts levels from zero.
    const int32_t mode = stunt ? 2 : 0;
    // Three open levels are buttons 0, 1 and 2, so the record written for level 4 belongs to a
    // locked one.
    zr::settings().write_int(stunt ? "LevelLock2" : "LevelLock", 3);
    zr::settings().write_int("BestStars" + std::to_string(mode) + "_1", 2);
    zr::settings().write_int("BestTime" + std::to_string(mode) + "_1", 4210);
    zr::settings().write_int("BestStars" + std::to_string(mode) + "_4", 3);  // not open: not shown
    zr::settings().write_int("RatePrompted", 1);
    open_menu();
    to_modes();
    tap(std::string(P) + "Mode/" + (stunt ? "Stunt" : "Career"));
    const auto& buttons = stunt ? menu()->Stunt_Level : menu()->Levels;
    auto stars = [&](size_t k) {
      const zr::Object* s = buttons[k]->find("Stars");
      return s && s->get<zr::Text>() ? s->get<zr::Text>()->text : std::string("<none>");
    };
    EXPECT_EQ(stars(0), "") << "open, never completed";
    // Two of three stars: the row always has three signs, filled ones first.
    EXPECT_EQ(stars(1), "\u2605\u2605\u2606");
    EXPECT_EQ(stars(2), "");
    EXPECT_EQ(stars(4), "") << "a locked level shows no stars";
  }
}

TEST_F(MenuTest, ALevelStartShowsTheLoadingPanelFiveSecondsThenTheLevelEvenFromAPausedGame) {
  // A loading wait that ran on a stopped game clock would never end, so the menu has to get time
  // moving before the level can start.
  engine.set_time_scale(0);
  open_menu();
  to_modes();
  tap(std::string(P) + "Mode/Career");
  EXPECT_EQ(key_value("Mode"), 0);
  tap(std::string(P) + "Career/Grid/Level1");
  EXPECT_EQ(key_value("CurrentLevel"), 0);
  EXPECT_TRUE(shown(std::string(P) + "Loading"));
  EXPECT_EQ(recording->count(zr::AdRequestKind::Interstitial), 1u) << "the loading panel asks for one card";
  // 4.8 s must still show the menu and another 0.5 s must bring the level, which places the change
  // between 4.8 and 5.3 s.
  seconds(4.8);
  EXPECT_EQ(engine.scene_name(), "Zorvo_Main");
  EXPECT_TRUE(shown(std::string(P) + "Loading"));
  EXPECT_TRUE(run_until_scene("Zorvo_Lastscene", 0.5));
}

TEST_F(MenuTest, FreeModeStartsStraightAwayAndStuntWritesItsOwnLevel) {
  open_menu();
  to_modes();
  tap(std::string(P) + "Mode/Stunt");
  EXPECT_EQ(key_value("Mode"), 2);
  tap(std::string(P) + "Stunt/Grid/Level1");
  // Stunt levels have their own key, counted from zero like the career one, so playing them does
  // not move the career level.
  EXPECT_EQ(key_value("CurrentLevel2"), 0);
  EXPECT_TRUE(shown(std::string(P) + "Loading"));

  // Loads the menu again before the loading panel's five seconds are up, so the stunt level never
  // starts and free mode is tried from a fresh menu.
  open_menu();
  to_modes();
  tap(std::string(P) + "Mode/Free");
  EXPECT_EQ(key_value("Mode"), 1);
  EXPECT_TRUE(shown(std::string(P) + "Loading"));
  // The store is the one the stunt start used, so this also shows that stunt mode left the career
  // key alone.
  EXPECT_FALSE(zr::settings().has_key("CurrentLevel")) << "free mode keeps no level";
}

TEST_F(MenuTest, AnInvalidModeWritesNothing) {
  open_menu();
  // A valid mode is stored first, so that any write by a bad value would be seen. The valid modes
  // are 0, 1 and 2; -1 and 3 lie just outside.
  zr::settings().write_int("Mode", 2);
  for (int32_t bad : {-1, 3, 7}) {
    menu()->ModeSelection(bad);
    EXPECT_EQ(key_value("Mode"), 2) << bad;
  }
  // A valid value through the same call shows that the refusals above were due to the values.
  menu()->ModeSelection(1);
  EXPECT_EQ(key_value("Mode"), 1);
}

TEST_F(MenuTest, EnablePannelLeavesOnlyTheChosenPanel) {
  open_menu();
  zr::Object* garage = at(std::string(P) + "Garage");
  menu()->EnablePannel(garage);
  for (const auto& p : menu()->MainMenuPannels) EXPECT_EQ(p->active_self(), p.get() == garage) << p->name();
  // The rating panel is not one of MainMenuPannels, so every listed panel has to go dark while
  // this one is turned on.
  zr::Object* other = at("Canvas/RatePanel");
  menu()->EnablePannel(other);
  for (const auto& p : menu()->MainMenuPannels) EXPECT_FALSE(p->active_self()) << p->name();
  EXPECT_TRUE(other->active_self());
}

TEST_F(MenuTest, MusicPicksAListedTrackAndOffIsNotKept) {
  open_menu();
  tap(std::string(P) + "Start/Tap");
  auto* source = at("Music")->get<zr::AudioSource>();
  // The pair lights the button in force: its fill and a bright label, the other dimmed.
  const auto shows = [&](bool on) {
    auto* sw = at(std::string(P) + "Home")->get<MusicSwitch>();
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->showing_on, on);
    zr::Object* lit = at(std::string(P) + (on ? "Home/MusicOn" : "Home/MusicOff"));
    zr::Object* dim = at(std::string(P) + (on ? "Home/MusicOff" : "Home/MusicOn"));
    EXPECT_EQ(lit->get<zr::Image>()->color, sw->lit);
    EXPECT_EQ(dim->get<zr::Image>()->color, sw->dim);
    EXPECT_TRUE(lit->child(0)->get<zr::Text>()->bold);
    EXPECT_FALSE(dim->child(0)->get<zr::Text>()->bold);
    EXPECT_EQ(dim->child(0)->get<zr::Text>()->color, sw->dim_label);
  };
  shows(true);
  tap(std::string(P) + "Home/MusicOff");
  EXPECT_FALSE(source->enabled());
  shows(false);
  tap(std::string(P) + "Home/MusicOn");
  EXPECT_TRUE(source->enabled());
  EXPECT_TRUE(source->is_playing());
  shows(true);
  const auto& list = menu()->_soundsList;
  // Any listed track will do, since the test does not fix which one gets picked.
  EXPECT_NE(std::find(list.begin(), list.end(), source->clip), list.end()) << source->clip;
  tap(std::string(P) + "Home/MusicOff");
  // Switched some other way (the console, a script): the pair follows the source.
  source->set_enabled(true);
  // The source was changed behind the buttons' back, and the pair catches up when the next frame
  // runs.
  frames(1);
  shows(true);
  // Left off when the scene is loaded again, to show that the choice is not carried over.
  source->set_enabled(false);
  open_menu();
  EXPECT_TRUE(at("Music")->get<zr::AudioSource>()->enabled()) << "the scene's own state comes back";
  tap(std::string(P) + "Start/Tap");
  shows(true);
}

TEST_F(MenuTest, PagesOpenTheConfiguredHttpsAddresses) {
  open_menu();
  tap(std::string(P) + "Start/Tap");
  for (const char* b : {"Privacy", "Rate", "More"}) tap(std::string(P) + "Home/" + b);
  // Three taps and three pages: each button opens exactly one, in the order tapped, so the entries
  // compared at the end are Privacy and Rate.
  ASSERT_EQ(opened.size(), 3u);
  for (const auto& url : opened) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
  EXPECT_NE(opened[0], opened[1]);
}

// Follows one chain of Escape presses: modes to home, home to the exit dialog, the dialog closed
// again, then opened once more to press Yes.
TEST_F(MenuTest, EscapeGoesBackAndOpensTheExitDialogWhoseQuitQuits) {
  open_menu();
  to_modes();
  EXPECT_TRUE(shown(std::string(P) + "Mode"));
  key("Escape");
  EXPECT_TRUE(shown(std::string(P) + "Home"));
  key("Escape");
  EXPECT_TRUE(shown("Canvas/ExitDialog"));
  EXPECT_TRUE(recording->medium_banner()) << "the exit dialog carries a big banner";
  key("Escape");
  EXPECT_FALSE(shown("Canvas/ExitDialog"));
  EXPECT_FALSE(recording->medium_banner());
  EXPECT_TRUE(shown(std::string(P) + "Home"));
  key("Escape");
  tap("Canvas/ExitDialog/Box/Yes");
  EXPECT_TRUE(zr::quit_requested());
  // The request outlives the scene, so it is cleared here and does not stay set for tests that run
  // later.
  zr::clear_quit_request();
}

TEST_F(MenuTest, KeysMoveAFocusThatIsDrawnAndEnterPressesIt) {
  open_menu();
  tap(std::string(P) + "Start/Tap");
  auto* focus = at("FocusCanvas")->get<MenuFocus>();
  EXPECT_FALSE(shown("FocusCanvas/Highlight"));
  key("Tab");
  ASSERT_NE(focus->focused(), nullptr);
  EXPECT_TRUE(shown("FocusCanvas/Highlight"));
  // Every reachable control of the home panel is reached by Tab, none twice in a round.
  const auto reach = focus->reachable();
  // The Tab above has already focused the first control, so the loop starts at 1: five reachable
  // controls, for example, take five presses in all.
  std::vector<zr::Object*> seen{focus->focused()};
  for (size_t i = 1; i < reach.size(); ++i) {
    key("Tab");
    seen.push_back(focus->focused());
  }
  // std::unique only drops neighbours that are equal, so the list is sorted first to bring a
  // control seen twice together.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen.size(), reach.size());
  // The frame sits round the focused control.
  const zr::ScreenRect f = zr::ui::screen_rect(*focus->focused(), zr::ui::screen_size());
  const zr::ScreenRect h = zr::ui::screen_rect(*at("FocusCanvas/Highlight"), zr::ui::screen_size());
  // Strict on all four sides: a highlight of the control's own size would be hidden behind its
  // edge and fails.
  EXPECT_LT(h.x, f.x);
  EXPECT_GT(h.x + h.w, f.x + f.w);
  EXPECT_LT(h.y, f.y);
  EXPECT_GT(h.y + h.h, f.y + f.h);
  // Arrows: down from PLAY is GARAGE; Enter opens it.
  focus->focus(at(std::string(P) + "Home/Play"));
  key("Down");
  EXPECT_EQ(focus->focused(), at(std::string(P) + "Home/Garage"));
  key("Return");
  EXPECT_TRUE(shown(std::string(P) + "Garage"));
}

TEST_F(MenuTest, CoveredControlsAreOutOfTheFocusesReach) {
  open_menu();
  tap(std::string(P) + "Start/Tap");
  tap(std::string(P) + "Home/Exit");
  const auto reach = at("FocusCanvas")->get<MenuFocus>()->reachable();
  // The home panel is still there behind the dialog, but its controls must not be reachable; only
  // the dialog's two buttons are, Yes first.
  ASSERT_EQ(reach.size(), 2u);
  EXPECT_EQ(reach[0], at("Canvas/ExitDialog/Box/Yes"));
  EXPECT_EQ(reach[1], at("Canvas/ExitDialog/Box/No"));
}

TEST_F(MenuTest, TheRatingPromptComesOnceAfterTheThirdCompletedLevel) {
  // The lock holds the number of open levels, one more than the number completed: 3 here means 2
  // done, and 2 in stunt mode means 1 done. The first visit counts 2 and stays quiet, the second
  // counts 2 + 1 = 3 and asks.
  zr::settings().write_int("LevelLock", 3);  // two career levels done
  open_menu();
  EXPECT_FALSE(shown("Canvas/RatePanel"));
  zr::settings().write_int("LevelLock2", 2);  // and one stunt level
  open_menu();
  EXPECT_TRUE(shown("Canvas/RatePanel"));
  tap("Canvas/RatePanel/Box/Now");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_FALSE(shown("Canvas/RatePanel"));
  open_menu();
  EXPECT_FALSE(shown("Canvas/RatePanel")) << "asked once";
}

TEST_F(MenuTest, ComingBackFromPlayPromotesTheOtherModesOncePerRun) {
  open_menu();
  EXPECT_FALSE(shown("Canvas/PromoPanel")) << "not on the way in";
  open_menu();
  EXPECT_FALSE(shown("Canvas/PromoPanel")) << "nor on a second visit without play";
  menu()->Gameplay();
  // Just past the five seconds of the loading panel, so the gameplay scene has really been entered
  // before the menu is opened again.
  seconds(5.1);
  ASSERT_EQ(engine.scene_name(), "Zorvo_Lastscene");
  open_menu();
  EXPECT_TRUE(shown("Canvas/PromoPanel"));
  tap("Canvas/PromoPanel/Box/Stunt");
  EXPECT_FALSE(shown("Canvas/PromoPanel"));
  EXPECT_EQ(key_value("Mode"), 2);
  EXPECT_TRUE(shown(std::string(P) + "Stunt"));
  // The promotion's button must do all that the mode button does: store the mode, show the panel
  // and unlock the levels, or the player would land on a grid with nothing to press.
  EXPECT_TRUE(look(menu()->Stunt_Level[0].get()).interactable);
  open_menu();
  EXPECT_FALSE(shown("Canvas/PromoPanel"));
}

}  // namespace
}  // namespace zorvo::test

// The gameplay scene file itself: it loads, starts and plays headless through the
// controls a player uses.
#include "tests/gameplay/game_fixture.h"

namespace zorvo::test {
namespace {

// These tests load the real gameplay scene and play it through its on-screen controls. The saved
// mode and level are written first, the scene loads and picks its record from them, and then taps
// and elapsed time carry it through call, start, driving and failure. Checks read the manager's
// tables, the active state of scene objects by path, and the time scale, which drops to 0 while
// the phone rings.
class GameSceneFile : public GameFixture {
 protected:
  // The mode has to be stored before the scene loads. A failed ASSERT in here leaves only this
  // helper, so the calling test still goes on.
  void load_mode(int32_t mode) {
    zr::settings().write_int("Mode", mode);
    load_game_scene();
    frames(2);
    if (mode == 0) {
      // Career level 1 opens with a phone call; skip it, as a player may, to the start button.
      ASSERT_TRUE(active("Canvas/CallHUD1"));
      tap("Canvas/CallHUD1/Skip");
      seconds(1);
      ASSERT_TRUE(active("Canvas/StartButton/StartButton1"));
    }
  }
};

TEST_F(GameSceneFile, CareerLevelStartsRingsAndAnswersTheCall) {
  load_mode(0);
  Zorvo_GameManager* m = manager();
  ASSERT_NE(m, nullptr);
  // Asserted rather than expected, because element 0 is indexed on the next line and again further
  // down.
  ASSERT_EQ(m->_levelHandler.size(), 10u);
  EXPECT_EQ(m->_levelHandler[0].Passangers.size(), 1u) << "level 0 has one fare";
  for (const LevelHandler& r : m->_levelHandler) {
    SCOPED_TRACE(r.Name);
    EXPECT_GE(r.Passangers.size(), 1u);
    EXPECT_LE(r.Passangers.size(), 3u);
  }
  EXPECT_EQ(m->ScenePrefebs.size(), 10u) << "a level set per career level";
  EXPECT_EQ(m->_freeModeLevelHandlers.size(), 8u);
  EXPECT_EQ(m->_stuntmode.size(), 10u);
  EXPECT_EQ(m->LevelsStunt.size(), 10u);
  EXPECT_EQ(m->Vehicles.size(), 5u);
  EXPECT_GE(m->SkyboxMAt.size(), 5u);
  ASSERT_EQ(m->cutscene_.size(), 2u);

  zr::Object* player = engine.find_with_tag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(m->Player.get(), player);
  EXPECT_EQ(engine.find_all_with_tag("PickPoint").size(), 1u);
  ASSERT_NE(player->get_in_children<ArrowDirection>(), nullptr);
  EXPECT_EQ(player->get_in_children<ArrowDirection>()->target.get(), at("Places/L0/Pick0")) << "the arrow points at the pick-up";
  EXPECT_TRUE(active("Passengers/L0_P0"));
  EXPECT_TRUE(active("Weather/Rain")) << "career level 0 rains";
  EXPECT_EQ(engine.time_scale(), 1.0f);

  tap("Canvas/StartButton/StartButton1");
  // Steps frame by frame and stops as soon as the countdown is on, so the next frame is the first
  // driving one and the timer still reads the full 60. A fixed wait could run past it; 120 frames
  // is the limit if it never starts.
  for (int i = 0; i < 120 && !m->TimeCount; ++i) frames(1);
  ASSERT_TRUE(m->TimeCount);
  frames(1);
  EXPECT_EQ(timer_text(), "60") << "the first driving frame";
  seconds(0.1);
  for (const char* shown : {"Canvas/VehicleControls", "Canvas/Fuel", "Music"}) EXPECT_TRUE(active(shown)) << shown;
  EXPECT_FALSE(active("Canvas/StartButton"));
  seconds(4);
  ASSERT_TRUE(active("Canvas/Phonebtn"));
  // The ringing phone stops game time until it is answered and the call has closed, which is why
  // the scale is checked again after the call.
  EXPECT_EQ(engine.time_scale(), 0.0f);
  tap("Canvas/Phonebtn");
  EXPECT_TRUE(active("Canvas/clientcall"));
  seconds(3.4);
  EXPECT_FALSE(active("Canvas/clientcall"));
  EXPECT_EQ(engine.time_scale(), 1.0f);
  // Sampled only once the time scale is back to 1, so two seconds of play must take two seconds
  // off the record's own Timer, within 0.05.
  const float left = m->_levelHandler[0].Timer;
  seconds(2);
  EXPECT_NEAR(m->_levelHandler[0].Timer, left - 2, 0.05);
  EXPECT_EQ(timer_text(), whole_number_text(m->_levelHandler[0].Timer));

  // Out of time: the fail panel, and the countdown stops.
  seconds(m->_levelHandler[0].Timer + 0.1);
  EXPECT_TRUE(active("Canvas/Fail_Pannel"));
  EXPECT_FALSE(m->TimeCount);
  EXPECT_EQ(timer_text(), "0");
}

// A saved career level plays that level: its own record, its first fare's start and passenger.
TEST_F(GameSceneFile, EverySavedCareerLevelPlaysItsOwnRecord) {
  // Every pass reloads the scene in the same engine, so the manager and player are looked up again
  // each time. Level 4, for example, must give LevelCount 4 and a vehicle within 3 units of the
  // first spawn point of record 4.
  for (int32_t level = 0; level < 10; ++level) {
    SCOPED_TRACE(level);
    zr::settings().write_int("Mode", 0);
    zr::settings().write_int("CurrentLevel", level);
    load_game_scene();
    frames(2);
    Zorvo_GameManager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->LevelCount, level);
    const LevelHandler& r = m->_levelHandler.at(static_cast<size_t>(level));
    zr::Object* player = engine.find_with_tag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_LT(glm::distance(player->position(), r.vehicleSpawnPoints.at(0)->position()), 3.0f) << "starts at its own place";
    EXPECT_TRUE(r.Passangers.at(0)->active()) << "its first passenger waits";
    // Guards against a fallback to record 0, which would log this phrase.
    EXPECT_EQ(lines_holding("has no level record"), 0);
  }
}

// The opening call of career levels 1 to 8 speaks of a place the level's first fare really
// starts or ends at, and the instruction names it too.
TEST_F(GameSceneFile, EachOpeningCallNamesWhereItsFareIs) {
  struct Case {
    int level;
    const char* place;
  };
  const Case cases[] = {{0, "market"},  {1, "chowk"},    {2, "wedding hall"}, {3, "temple"},
                        {4, "hospital"}, {5, "cinema"}, {6, "office"},       {7, "school"}};
  zr::settings().write_int("Mode", 0);
  load_game_scene();
  frames(1);
  Zorvo_GameManager* m = manager();
  ASSERT_NE(m, nullptr);
  // One load serves all the cases, since the call texts are read straight from the panels without
  // playing the levels. Panels count from 1 and records from 0: case 3 reads CallHUD4 and record
  // 3, and looks for "temple" in both.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    std::string call;
    // A missing panel or text adds nothing, so if both lines are gone `call` stays empty and the
    // search below fails.
    for (const char* line : {"PassangerText", "DriverText"})
      if (zr::Object* o = at("Canvas/CallHUD" + std::to_string(c.level + 1) + "/" + line))
        if (auto* t = o->get<zr::Text>()) call += t->text + " ";
    EXPECT_NE(call.find(c.place), std::string::npos) << call;
    const LevelHandler& r = m->_levelHandler.at(static_cast<size_t>(c.level));
    // Pick-up and drop texts are joined because the call may name either end of the fare.
    const std::string fare = r.LevelDescription.at(0) + " / " + r.DropDescription.at(0);
    EXPECT_NE(fare.find(c.place), std::string::npos) << fare;
  }
}

TEST_F(GameSceneFile, HelpControlShowsTheInstruction) {
  load_mode(0);
  tap("Canvas/Help");
  seconds(1.1);
  EXPECT_TRUE(active("Canvas/DescriptionPannel"));
  EXPECT_EQ(at("Canvas/DescriptionPannel/Descriptiontext")->get<zr::Text>()->text, "Pick up the passenger at the market");
}

TEST_F(GameSceneFile, FreeModeAndStuntModeRun) {
  load_mode(1);
  ASSERT_NE(engine.find_with_tag("Player"), nullptr);
  EXPECT_TRUE(active("Passengers/F0_P"));
  tap("Canvas/StartButton/StartButton1");
  seconds(5.1);
  EXPECT_EQ(engine.time_scale(), 0.0f) << "free mode rings too";

  // Starts from an empty store, so nothing saved during the free-mode run reaches the stunt run.
  zr::settings().open_in_memory();
  load_mode(2);
  EXPECT_TRUE(active("Cutscenes/StuntIntroLong"));
  EXPECT_TRUE(active("StuntCourses/StuntCourse0"));
  EXPECT_FALSE(active("Canvas/Time"));
  // Lets the long intro play out; the player and the start button are looked for only after it.
  seconds(18);
  EXPECT_NE(engine.find_with_tag("Player"), nullptr);
  ASSERT_TRUE(active("Canvas/start_btn"));
  tap("Canvas/start_btn");
  seconds(1.1);
  EXPECT_TRUE(manager()->TimeCount);
  EXPECT_TRUE(active("Canvas/VehicleControls"));
}

TEST_F(GameSceneFile, BuildListNamesTheGameplayScene) {
  const auto& list = engine.build_list();
  EXPECT_NE(std::find(list.begin(), list.end(), "Zorvo_Lastscene"), list.end());
}

}  // namespace
}  // namespace zorvo::test

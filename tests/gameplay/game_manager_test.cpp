// Level start: mode, vehicle and fare placement, weather, stunt intros, the start button,
// the phone call that freezes the game, and the stunt start.
#include "platform/audio/audio_source.h"
#include "platform/render/render_settings.h"
#include "tests/gameplay/manager_scene.h"

namespace zorvo::test {
namespace {

// Checks how the level manager turns saved settings into a started level. A test writes the mode,
// level or vehicle keys, loads the scene, and steps it by frames or seconds, then reads back
// object visibility, tags, log lines, the time scale and the countdown. The keys have to be
// written before the load, because the manager reads them when it starts. The settings store and
// the log are shared by the whole process, so tests that loop over rows reopen the store between
// rows. The time checks sit just before and just after each expected moment, which allows for
// whole frames.
class LevelStart : public ManagerFixture {};

TEST_F(LevelStart, FreshInstallPlaysCareerLevelZeroWithVehicleZero) {
  load();
  frames(2);  // the manager starts on the first frame; the pick-up zone comes a frame later
  Zorvo_GameManager* m = manager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ModeCount, 0);
  EXPECT_EQ(m->LevelCount, 0);
  EXPECT_EQ(m->VehiclesCount, 0);
  EXPECT_EQ(lines_equal("0"), 1) << "the mode number";
  EXPECT_FALSE(zr::log().has_line("is used")) << "nothing to mend on a fresh install";

  zr::Object* car = engine.find_with_tag("Player");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(m->Player.get(), car);
  EXPECT_EQ(car->name(), "Car") << "vehicle 0's template";
  EXPECT_NEAR(glm::distance(car->position(), zr::Vec3(1, 0, 2)), 0, 1e-4);
  EXPECT_NEAR(car->euler_angles().y, 90, 1e-3);

  EXPECT_TRUE(active("Passengers/L0P"));
  EXPECT_NEAR(glm::distance(at("Passengers/L0P")->position(), zr::Vec3(5, 0, 5)), 0, 1e-4);
  zr::Object* zone = engine.find_with_tag("PickPoint");
  ASSERT_NE(zone, nullptr) << "the pick-up zone is a delayed call, so SkipScene does not stop it";
  EXPECT_NEAR(glm::distance(zone->position(), zr::Vec3(10, 0, 0)), 0, 1e-4);
  EXPECT_EQ(car->find("Arrow")->get<ArrowDirection>()->target.get(), at("Places/L0Pick"));
  EXPECT_EQ(at("UI/Desc/Text")->get<zr::Text>()->text, "pick 0");

  for (const char* shown : {"UI/StartScreen/Start", "Cam", "UI/Distance", "UI/DragValue"}) EXPECT_TRUE(active(shown)) << shown;
  // The countdown stays off until the start button has been pressed, although the vehicle, the
  // fare and the start screen are already in place.
  EXPECT_FALSE(m->TimeCount);
  EXPECT_EQ(engine.time_scale(), 1.0f);
  seconds(2);
  EXPECT_FALSE(active("UI/Desc")) << "the instruction routine of the start was stopped";
}

TEST_F(LevelStart, InstanceIsTheManagerOfTheLoadedScene) {
  load();
  frames(1);
  // Held as a handle and not as a raw pointer, because the reload below destroys the object. The
  // handle then tests false, where a raw pointer would dangle and could even match the address of
  // the new manager.
  const zr::Handle<Zorvo_GameManager> first = manager();
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), engine.find<Zorvo_GameManager>());
  load();  // a reload destroys the stored one
  EXPECT_FALSE(first);
  ASSERT_NE(manager(), nullptr);
  EXPECT_EQ(manager(), engine.find<Zorvo_GameManager>());
}

TEST_F(LevelStart, SelectedVehicleIsPlaced) {
  // The saved number is the index of the vehicle template: 0 places "Car" in the fresh-install
  // test, and 1 places "Car2" here.
  zr::settings().write_int("SelectedWeapon", 1);
  load();
  frames(1);
  ASSERT_NE(engine.find_with_tag("Player"), nullptr);
  EXPECT_EQ(engine.find_with_tag("Player")->name(), "Car2");
  EXPECT_EQ(manager()->VehiclesCount, 1);
}

// One saved mode number and what the level start makes of it. Mode 2 is valid but has placed
// false, since its vehicle arrives later, with the cutscene.
struct ModeRow {
  int32_t mode;
  const char* logged;    // the mode line the level start writes
  const char* mended;    // the fallback line for a mode the game does not have; nullptr: none
  bool placed;           // a vehicle and the start button at once
};

TEST_F(LevelStart, ModeNumberIsLoggedAndUnknownModesPlayCareer) {
  // The rows cover the three real modes, the first number past them, one further out, and a
  // negative one. The last three must all behave as mode 0.
  const ModeRow rows[] = {{0, "0", nullptr, true},
                          {1, "1", nullptr, true},
                          {2, "2", nullptr, false},
                          {3, "0", "Mode 3 is not a game mode; mode 0 is used", true},
                          {7, "0", "Mode 7 is not a game mode; mode 0 is used", true},
                          {-1, "0", "Mode -1 is not a game mode; mode 0 is used", true}};
  for (const ModeRow& row : rows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode));
    // Both resets come before the load. The log counts below expect exactly one line, so lines
    // left by an earlier row would add up and break them.
    zr::settings().open_in_memory();
    zr::log().clear();
    load_mode(row.mode);
    frames(2);
    // The expected number must be logged once and the others not at all. For mode 3 that means one
    // "0" and no "3", so the fallback has to happen before the mode is logged.
    for (const char* line : {"0", "1", "2", "3", "-1"})
      EXPECT_EQ(lines_equal(line), std::string(row.logged) == line ? 1 : 0) << line;
    if (row.mended) {
      EXPECT_EQ(lines_equal(row.mended), 1);
      EXPECT_EQ(manager()->ModeCount, 0);
      EXPECT_EQ(zr::settings().read_int("Mode"), row.mode) << "the saved key stays as it is";
    }
    EXPECT_EQ(engine.find_with_tag("Player") != nullptr, row.placed);
    EXPECT_EQ(active("UI/StartScreen/Start"), row.placed);
  }
}

// The sky and the falling weather expected for one mode and level. Rain and snow are separate
// flags because the sky alone does not decide them: sky 0 comes dry in career level 1 and with
// rain in stunt level 1.
struct WeatherRow {
  int32_t mode;
  int32_t level;
  int sky;  // index into SkyboxMAt; -1: the scene's own sky
  bool rain, snow;
};

TEST_F(LevelStart, WeatherByModeAndLevel) {
  // Career levels 10 and -1 and stunt level 10 lie outside the weather choices, so they must leave
  // the scene's sky alone and show neither rain nor snow.
  const WeatherRow rows[] = {
      {0, 0, 3, true, false}, {0, 1, 0, false, false}, {0, 2, 2, false, false}, {0, 3, 3, true, false},
      {0, 4, 4, false, true}, {0, 5, 3, true, false},  {0, 6, 0, false, false}, {0, 7, 2, false, false},
      {0, 8, 3, true, false}, {0, 9, 4, false, true},  {0, 10, -1, false, false}, {0, -1, -1, false, false},
      {1, 0, 1, false, false},
      {2, 0, 3, true, false}, {2, 1, 0, true, false},  {2, 2, 2, false, false}, {2, 3, 3, true, false},
      {2, 4, 4, false, true}, {2, 9, 4, false, true},  {2, 10, -1, false, false},
  };
  for (const WeatherRow& row : rows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode) + " level " + std::to_string(row.level));
    zr::settings().write_int("Mode", row.mode);
    // Stunt mode keeps its level under its own key. Row {2, 4} therefore writes 4 to
    // CurrentLevel2, while the career and free rows write CurrentLevel.
    zr::settings().write_int(row.mode == 2 ? "CurrentLevel2" : "CurrentLevel", row.level);
    load();
    frames(1);
    Zorvo_GameManager* m = manager();
    ASSERT_NE(m, nullptr);
    const zr::SkyMaterial& sky = zr::current_sky(engine);
    if (row.sky < 0) {
      // The scene's own sky is recognised by its fog density, which must still be 0.0123 when no
      // sky was chosen.
      EXPECT_FLOAT_EQ(sky.fog_density, 0.0123f) << "the scene's own sky stays";
    } else {
      EXPECT_EQ(sky, m->SkyboxMAt[static_cast<size_t>(row.sky)]);
    }
    EXPECT_EQ(active("Rain"), row.rain);
    EXPECT_EQ(active("Snow"), row.snow);
    // Each row writes just one of the two level keys, so the store is emptied to keep the other
    // key from carrying over into the next row.
    zr::settings().open_in_memory();
  }
}

// Walks the whole start on one clock: the press at 0 s, driving from 1 s, the phone and the freeze
// at 5 s, then a call of 3.3 s that has to run on real time because the time scale is 0.
TEST_F(LevelStart, StartRingAndCallTimeline) {
  load();
  frames(1);
  Zorvo_GameManager* m = manager();
  zr::Button* start = at("UI/StartScreen/Start")->get<zr::Button>();
  tap("UI/StartScreen/Start");
  // The button is disabled at the press itself, a full second before the start screen disappears.
  EXPECT_FALSE(start->interactable);

  seconds(0.9);
  EXPECT_FALSE(m->TimeCount);
  EXPECT_FALSE(active("UI/Controls"));
  seconds(0.2);  // thumb, 1 s after the press
  EXPECT_TRUE(m->TimeCount);
  for (const char* shown : {"UI/Controls", "UI/Music", "UI/Fuel"}) EXPECT_TRUE(active(shown)) << shown;
  EXPECT_FALSE(active("UI/StartScreen"));

  seconds(3.8);  // 4.9 s after the press
  EXPECT_FALSE(active("UI/Phone"));
  EXPECT_EQ(engine.time_scale(), 1.0f);
  seconds(0.2);
  EXPECT_TRUE(active("UI/Phone"));
  EXPECT_EQ(engine.time_scale(), 0.0f);

  // Frozen: the countdown stands still however long the phone rings.
  const float frozen_at = m->_levelHandler[0].Timer;
  // Counting began 1 s after the press and stopped at 5 s, so a 60 s level has about 56 s left.
  // The tolerance covers the frames around both moments.
  EXPECT_NEAR(frozen_at, 60 - 4, 0.1);
  seconds(10);
  // Compared exactly, since a frozen frame must subtract nothing at all, not merely very little.
  EXPECT_EQ(m->_levelHandler[0].Timer, frozen_at);

  tap("UI/Phone");
  EXPECT_TRUE(active("UI/Call"));
  seconds(3.2);
  EXPECT_EQ(engine.time_scale(), 0.0f) << "the call lasts 3.3 s of real time";
  EXPECT_TRUE(active("UI/Call"));
  EXPECT_EQ(m->_levelHandler[0].Timer, frozen_at);
  // Brings the call to 3.4 s, just past its end, so about 0.1 s of play has already run when the
  // clock is next read.
  seconds(0.2);
  EXPECT_EQ(engine.time_scale(), 1.0f);
  EXPECT_FALSE(active("UI/Call"));
  EXPECT_TRUE(active("UI/Music"));
  seconds(1);  // and 0.1 s ran since the call ended
  EXPECT_NEAR(m->_levelHandler[0].Timer, frozen_at - 1.1, 0.05);
}

// A ring started by the second press would be due at 5.5 s of game time. The first ring freezes
// the game at 5 s, so that moment can be reached only after the call ends. The last second of play
// carries the clock past it, to about 6.2 s.
TEST_F(LevelStart, SecondStartPressChangesNothing) {
  load();
  frames(1);
  tap("UI/StartScreen/Start");
  seconds(0.5);
  tap("UI/StartScreen/Start");
  seconds(4.7);  // 5.2 s after the first press: one ring
  EXPECT_EQ(engine.time_scale(), 0.0f);
  tap("UI/Phone");
  seconds(3.5);
  EXPECT_EQ(engine.time_scale(), 1.0f);
  seconds(1);
  EXPECT_EQ(engine.time_scale(), 1.0f) << "no second ring from the second press";
}

TEST_F(LevelStart, FreeModeRingsToo) {
  load_mode(1);
  frames(1);
  Zorvo_GameManager* m = manager();
  EXPECT_EQ(m->ModeCount, 1);
  EXPECT_EQ(lines_equal("1"), 1);
  ASSERT_NE(engine.find_with_tag("Player"), nullptr);
  EXPECT_NEAR(glm::distance(engine.find_with_tag("Player")->position(), zr::Vec3(0, 0, 100)), 0, 1e-4);
  EXPECT_TRUE(active("Passengers/F0P"));
  EXPECT_EQ(at("UI/Desc/Text")->get<zr::Text>()->text, "free pick 0");
  press_start_and_drive();
  // The time spent in press_start_and_drive counts towards the five seconds between press and
  // ring, so 4.1 s more is enough.
  seconds(4.1);
  EXPECT_TRUE(active("UI/Phone"));
  EXPECT_EQ(engine.time_scale(), 0.0f);
}

// Which intro object a stunt level shows, and when it gives way to the cutscene.
struct IntroRow {
  int32_t level;
  const char* intro;
  double intro_end;  // scaled seconds from the level start
};

TEST_F(LevelStart, StuntIntroTimeline) {
  // Level 4 shows Intro0 again with the same length as level 0, so the intro is not simply indexed
  // by the level number.
  for (const IntroRow& row : {IntroRow{0, "Intro0", 11.5}, IntroRow{1, "Intro1", 5.0}, IntroRow{4, "Intro0", 11.5}}) {
    SCOPED_TRACE(row.level);
    zr::settings().write_int("CurrentLevel2", row.level);
    load_mode(2);
    frames(1);
    Zorvo_GameManager* m = manager();
    ASSERT_NE(m, nullptr);
    // Levels 1 and 4 are past the single record, so the record index falls back to 0. The intro is
    // still picked by the saved level, which is why level 1 shows Intro1.
    EXPECT_EQ(m->StuntLevelCount, 0) << "the scene has one stunt record";
    for (const char* hidden : {"UI/Help", "UI/Desc", "UI/Time"}) EXPECT_FALSE(active(hidden)) << hidden;
    EXPECT_TRUE(active("Course0"));
    EXPECT_TRUE(active("Cam"));
    EXPECT_TRUE(active(row.intro));
    EXPECT_EQ(engine.time_scale(), 1.0f) << "the panels start after the manager in this scene";

    // Stops 0.15 s before the intro ends. The next step lands 0.05 s after it, and the two steps
    // after that fall at about 5.75 s and 6.15 s of the 6 s cutscene.
    seconds(row.intro_end - 0.15);
    EXPECT_TRUE(active(row.intro));
    EXPECT_EQ(engine.find_with_tag("Player"), nullptr);
    seconds(0.2);
    EXPECT_FALSE(active(row.intro));
    EXPECT_TRUE(active("Cut"));
    ASSERT_NE(engine.find_with_tag("Player"), nullptr) << "the stunt vehicle comes with the cutscene";
    EXPECT_NEAR(glm::distance(engine.find_with_tag("Player")->position(), zr::Vec3(-50, 0, -50)), 0, 1e-4);
    seconds(5.7);  // the cutscene runs 6 s
    EXPECT_FALSE(active("UI/StuntStart"));
    seconds(0.4);
    EXPECT_TRUE(active("UI/StuntStart"));
    EXPECT_FALSE(active("Cut"));
    // Level 1 sets cutscene2, and the two levels that use Intro0 set cutscene1.
    EXPECT_EQ(row.level == 1 ? m->cutscene2 : m->cutscene1, true);
    zr::settings().open_in_memory();
  }
}

TEST_F(LevelStart, StuntLevelWithoutIntroRowNeverStarts) {
  zr::settings().write_int("CurrentLevel2", 10);
  load_mode(2);
  // The longest intro and the cutscene together take 11.5 + 6 = 17.5 s, so after 30 s a start that
  // was merely late would have shown.
  seconds(30);
  EXPECT_EQ(engine.find_with_tag("Player"), nullptr);
  EXPECT_FALSE(active("UI/StuntStart"));
  EXPECT_FALSE(active("Intro0"));
  EXPECT_FALSE(active("Intro1"));
}

TEST_F(LevelStart, StuntStartDrivesWithoutRinging) {
  zr::settings().write_int("CurrentLevel2", 1);
  load_mode(2);
  // Level 1 has 5 s of intro and 6 s of cutscene, which leaves 0.2 s of margin before the stunt
  // button is pressed.
  seconds(11.2);
  ASSERT_TRUE(active("UI/StuntStart"));
  tap("UI/StuntStart");
  EXPECT_FALSE(active("UI/StuntStart"));
  EXPECT_TRUE(active("UI/StartAuto"));
  seconds(1.1);
  EXPECT_TRUE(manager()->TimeCount);
  EXPECT_TRUE(active("UI/Controls"));
  // In the other modes the phone rings 5 s after the press, so ten more seconds show that no ring
  // is waiting.
  seconds(10);
  EXPECT_FALSE(active("UI/Phone"));
  EXPECT_EQ(engine.time_scale(), 1.0f);
}

// A cut scene's hand-over after a start-up that already placed the level: the level set,
// the camera and the start button show, the time scale is 1, the instruction panel opens
// a second later for its 12 s, and nothing is placed twice.
TEST_F(LevelStart, ActiveControlsShowsTheLevelWithoutPlacingItAgain) {
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    zr::settings().open_in_memory();
    load_mode(mode);
    frames(2);
    Zorvo_GameManager* m = manager();
    at("Cam")->set_active(false);
    at("UI/StartScreen")->set_active(false);
    engine.set_time_scale(2);  // as a cut scene leaves it
    // The delay runs on the scaled clock. At scale 2, 0.45 s of real time is 0.9 scaled seconds,
    // just short of the delay, and 0.55 s is 1.1, just past it.
    m->ActiveControls(1);
    seconds(0.45);
    EXPECT_FALSE(active("UI/StartScreen"));
    seconds(0.1);  // one scaled second at double speed
    EXPECT_TRUE(active("Set0")) << "the object set of level LevelCount";
    EXPECT_TRUE(active("UI/StartScreen"));
    EXPECT_TRUE(active("Cam"));
    EXPECT_EQ(engine.time_scale(), 1.0f);
    EXPECT_FALSE(active("UI/Desc"));
    seconds(1.1);
    EXPECT_TRUE(active("UI/Desc")) << "the instruction after the call";
    EXPECT_EQ(at("UI/Desc/Text")->get<zr::Text>()->text, mode == 0 ? "pick 0" : "free pick 0");
    seconds(12);
    EXPECT_FALSE(active("UI/Desc"));
    // The start-up had already placed one vehicle and one pick-up zone, so a count of two would
    // mean that the hand-over placed the level again.
    EXPECT_EQ(engine.find_all_with_tag("Player").size(), 1u);
    EXPECT_EQ(engine.find_all_with_tag("PickPoint").size(), 1u);
  }
}

TEST_F(LevelStart, MusicControlsAndRandomTrack) {
  // The scene text is edited before load() builds objects from it. The Music object gets an audio
  // source with a clip that is not in the track list, so a pick from the list can be told apart
  // from the starting clip.
  for (auto& o : scene["objects"])
    if (o["name"] == "UI")
      for (auto& c : o["children"])
        if (c["name"] == "Music")
          c["components"] = nlohmann::json::parse(R"([{"type": "AudioSource", "fields": {"clip": "synth/door", "loop": true}}])");
  manager_fields(scene)["_mainSource"] = "UI/Music";
  manager_fields(scene)["_soundsList"] = {"synth/horn", "synth/coin"};
  load();
  frames(1);
  press_start_and_drive();  // shows the music object
  auto* source = at("UI/Music")->get<zr::AudioSource>();
  ASSERT_NE(source, nullptr);
  Zorvo_GameManager* m = manager();
  m->off();
  EXPECT_FALSE(source->enabled());
  m->on();
  EXPECT_TRUE(source->enabled());
  // The pick is random, so it is repeated. Each result must come from the list and be playing, but
  // no order or even spread is expected.
  for (int i = 0; i < 8; ++i) {
    m->MUSIC();
    EXPECT_TRUE(source->clip == "synth/horn" || source->clip == "synth/coin") << source->clip;
    EXPECT_TRUE(source->is_playing());
  }
}

}  // namespace
}  // namespace zorvo::test

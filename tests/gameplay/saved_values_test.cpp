// The saved keys, and saved values the scene has no record for.
#include "gameplay/SaveKeys.h"
#include "tests/gameplay/manager_scene.h"

namespace zorvo::test {
namespace {

// These tests cover the save keys, the values read when a key is absent, and how the manager scene
// starts from numbers that match no record. Values go into the global settings or into the scene's
// own fields, then the scene loads and the manager, the log and the placed vehicle are checked.
// Whatever a case sets must be in place before load(), since the starting record is chosen from
// it.
class SavedValues : public ManagerFixture {};

TEST_F(SavedValues, FreshInstallReadsZeroEverywhere) {
  for (std::string_view key : {keys::agree, keys::Mode, keys::CurrentLevel, keys::CurrentLevel1, keys::CurrentLevel2,
                               keys::LevelLock, keys::LevelLock2, keys::Coins, keys::Total_Currency, keys::L_Coins,
                               keys::SelectedWeapon, keys::checkLocking})
    EXPECT_EQ(save::read(key), 0) << key;
  EXPECT_EQ(save::open_levels(keys::LevelLock), 1) << "an absent lock counts as one open level";
  EXPECT_TRUE(save::vehicle_owned(0));
  // The second argument counts only while no price is stored: here it gives 1200, but after a
  // stored 0, as in the next test, the same read gives 0.
  EXPECT_EQ(save::vehicle_price(3, 1200), 1200) << "the garage's purchase read falls back to the scene's price";
}

TEST_F(SavedValues, KeysAreTheGamesNamesAndWriteThrough) {
  EXPECT_EQ(keys::Weapons(0), "Weapons0");
  EXPECT_EQ(keys::Weapons(12), "Weapons12");
  save::write(keys::Weapons(2), 0);
  EXPECT_EQ(save::vehicle_price(2, 1200), 0);
  save::write(keys::CurrentLevel2, 4);
  EXPECT_EQ(zr::settings().read_int("CurrentLevel2"), 4);
  EXPECT_EQ(save::current_level2(), 4);
}

// A stored number with no matching record plays record 0 (vehicle 0), logs one line and
// leaves the stored value alone.
struct Unmatched {
  const char* name;
  int32_t mode;
  const char* key;  // nullptr: the scene's starting FreeModeCount
  int32_t value;
  const char* logged;
  double wait = 0.1;  // until the vehicle is there: the stunt vehicle comes after its intro
};

TEST_F(SavedValues, UnmatchedNumbersPlayRecordZero) {
  // Each row has one bad number, above or below the valid range, for one mode. With mode 1 and
  // FreeModeCount 5, for example, the free-mode start at (0, 0, 100) and a timer of 30 are
  // expected.
  const Unmatched cases[] = {
      {"vehicle past the templates", 0, "SelectedWeapon", 2, "SelectedWeapon 2 has no vehicle template"},
      {"negative vehicle", 0, "SelectedWeapon", -1, "SelectedWeapon -1 has no vehicle template"},
      {"career level past the records", 0, "CurrentLevel", 7, "CurrentLevel 7 has no level record"},
      {"negative career level", 0, "CurrentLevel", -3, "CurrentLevel -3 has no level record"},
      {"stunt level past the records", 2, "CurrentLevel2", 3, "CurrentLevel2 3 has no stunt record", 5.2},  // short intro
      {"stunt vehicle past the templates", 2, "SelectedWeapon", 4, "SelectedWeapon 4 has no vehicle template", 11.7},
      {"free-mode start past the records", 1, nullptr, 5, "FreeModeCount 5 has no free-mode record"},
  };
  for (const Unmatched& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test body, so store, log and scene start afresh; otherwise an earlier
    // bad number or log line would count in the next case.
    zr::settings().open_in_memory();
    zr::log().clear();
    scene = manager_scene();
    zr::settings().write_int("Mode", c.mode);
    // A null key means the number lives in the scene's manager fields, not in the store, so there
    // is no stored value to check later.
    if (c.key)
      zr::settings().write_int(c.key, c.value);
    else
      manager_fields(scene)["FreeModeCount"] = c.value;
    load();
    seconds(c.wait);
    Zorvo_GameManager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(lines_holding(c.logged), 1) << "one line";
    // Counts the fallback wording whatever the subject, so a second replaced value would make this
    // 2 even though the line above still holds.
    EXPECT_EQ(lines_holding("is used"), 1) << "and nothing else mended";
    if (c.key) {
      EXPECT_EQ(zr::settings().read_int(c.key), c.value) << "the stored value is kept";
    }
    EXPECT_EQ(m->VehiclesCount, 0);

    zr::Object* car = engine.find_with_tag("Player");
    ASSERT_NE(car, nullptr) << "record 0 placed a vehicle";
    EXPECT_EQ(car->name(), "Car");
    // The start places of record 0 differ by mode, so the position also shows that the right
    // mode's record was used.
    const zr::Vec3 expected = c.mode == 0 ? zr::Vec3(1, 0, 2) : c.mode == 1 ? zr::Vec3(0, 0, 100) : zr::Vec3(-50, 0, -50);
    EXPECT_NEAR(glm::distance(car->position(), expected), 0, 1e-4);
    EXPECT_EQ(m->LevelCount, 0);
    EXPECT_EQ(m->FreeModeCount, 0);
    EXPECT_EQ(m->StuntLevelCount, 0);

    if (c.mode != 2) {  // and the level runs: the timer counts record 0's time
      press_start_and_drive();
      frames(1);
      EXPECT_EQ(timer_text(), c.mode == 0 ? "60" : "30");
    }
  }
}

TEST_F(SavedValues, UnmatchedCareerLevelKeepsTheWeatherOfItsNumber) {
  zr::settings().write_int("CurrentLevel", 9);
  load();
  frames(1);
  // The stored 9 plays record 0 but still picks the weather, so the level index and the weather
  // index must not be merged.
  EXPECT_EQ(manager()->LevelCount, 0);
  EXPECT_TRUE(active("Snow")) << "weather follows the stored level, as the weather table reads it";
}

}  // namespace
}  // namespace zorvo::test

// The garage through its controls: the price table, browsing with wrap-around, buying with
// exactly enough or one coin short, selecting only what is owned, and the mended start-up
// for a vehicle added after the table was written.
#include "frontend/Zorvo_mainmenu.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/store/temp_dir.h"
#include "tests/store/test_vfs.h"

namespace zorvo::test {
namespace {

// Taps through the real menu scene and compares three things after each step: the stored keys, the
// menu component's fields and the controls on show. A vehicle's Weapons key holds its price while
// it is locked and 0 once it is owned. open_garage() loads the scene again each time but leaves
// the settings store alone, so a test can open the garage to learn a price, write a balance, and
// open it again to have the menu read that balance. Some tests call the menu's methods directly
// where no control is on show to tap.
const std::string G = "Canvas/Panels/Garage/";

class GarageTest : public FrontendTest {
 protected:
  // Looked up afresh on each call, since open_garage() reloads the scene and a pointer held across
  // it would belong to the previous one.
  Zorvo_mainmenu* menu() { return at("Manager")->get<Zorvo_mainmenu>(); }
  void open_garage() {
    ASSERT_TRUE(load("Zorvo_Main"));
    frames(1);
    tap("Canvas/Panels/Start/Tap");
    tap("Canvas/Panels/Home/Garage");
  }
  int32_t price(int32_t i) { return menu()->weaponCost.at(static_cast<size_t>(i)); }
  std::string price_label() { return at(G + "Price")->get<zr::Text>()->text; }
};

TEST_F(GarageTest, AFirstStartWritesThePriceTableAndOwnsVehicleZero) {
  open_garage();
  EXPECT_EQ(key_value("checkLocking"), 1);
  EXPECT_EQ(key_value("Weapons0"), 0);
  // Checked with ASSERT because price(1) below needs a second entry, and at() would throw without
  // one.
  ASSERT_GE(menu()->weaponCost.size(), 2u);
  EXPECT_GT(key_value("Weapons1"), 0);
  EXPECT_EQ(price(1), key_value("Weapons1"));
  EXPECT_TRUE(shown(G + "Select"));
  EXPECT_FALSE(shown(G + "Buy"));
  EXPECT_FALSE(shown(G + "Lock"));
  EXPECT_TRUE(shown(G + "Stats/Stats0"));
  EXPECT_TRUE(menu()->Players[0]->active());
}

TEST_F(GarageTest, BrowsingWrapsBothWaysAndShowsEachVehiclesLock) {
  open_garage();
  const int32_t n = static_cast<int32_t>(menu()->Players.size());
  // Taps right once per vehicle. With three vehicles the expected index runs 1, 2, 0, so the last
  // tap tests the wrap to the start.
  for (int32_t step = 1; step <= n; ++step) {
    tap(G + "Right");
    const int32_t want = step % n;
    EXPECT_EQ(menu()->index, want);
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(menu()->Players[static_cast<size_t>(k)]->active_self(), k == want) << k;
      EXPECT_EQ(menu()->Specifications[static_cast<size_t>(k)]->active_self(), k == want) << k;
    }
    // The expected lock comes from the store and not from a fixed list, so the test holds for
    // whatever prices the scene carries.
    const bool locked = key_value(("Weapons" + std::to_string(want)).c_str()) != 0;
    EXPECT_EQ(shown(G + "Lock"), locked);
    EXPECT_EQ(shown(G + "Buy"), locked);
    EXPECT_EQ(shown(G + "Select"), !locked);
    if (locked) {
      EXPECT_EQ(price_label(), std::to_string(price(want)));
    }
  }
  // The loop ended on vehicle 0, so one step left has to wrap to n - 1.
  tap(G + "Left");
  EXPECT_EQ(menu()->index, n - 1) << "left from vehicle 0 is the last one";
}

TEST_F(GarageTest, ExactlyThePriceBuysAndLeavesNothing) {
  open_garage();
  const int32_t cost = price(1);
  zr::settings().write_int("Coins", cost);
  open_garage();  // the menu reads the balance when it opens
  tap(G + "Right");
  tap(G + "Buy");
  EXPECT_EQ(key_value("Coins"), 0);
  EXPECT_EQ(menu()->coinsMainMenu, 0);
  EXPECT_EQ(at("Canvas/TopBar/CoinsText")->get<zr::Text>()->text, "0");
  EXPECT_EQ(key_value("Weapons1"), 0);
  EXPECT_EQ(price_label(), "Purchased");
  EXPECT_FALSE(shown(G + "Lock")) << "bought: not shown as locked beside \"Purchased\"";
  EXPECT_TRUE(shown(G + "Select"));
  EXPECT_FALSE(shown(G + "Buy"));
  EXPECT_EQ(key_value("SelectedWeapon"), 0) << "buying does not select";
  tap(G + "Left");
  tap(G + "Right");
  EXPECT_FALSE(shown(G + "Lock"));
  EXPECT_FALSE(shown(G + "Price"));
  tap(G + "Select");
  EXPECT_EQ(key_value("SelectedWeapon"), 1);
}

// "SELECTED FOR THE NEXT DRIVE" stands under the selected vehicle only: browsing to a
// locked one (or another owned one) puts it away, coming back shows it again.
// The title's turntable is never empty: it carries the selected rickshaw, before and after
// a visit to the garage.
TEST_F(GarageTest, TheTitleTurntableShowsTheSelectedRickshaw) {
  ASSERT_TRUE(load("Zorvo_Main"));
  frames(1);
  EXPECT_TRUE(menu()->Players[0]->active()) << "a fresh install drives vehicle 0";
  zr::settings().write_int("Weapons1", 0);  // owned
  zr::settings().write_int("SelectedWeapon", 1);
  ASSERT_TRUE(load("Zorvo_Main"));
  frames(1);
  EXPECT_TRUE(menu()->Players[1]->active());
  EXPECT_FALSE(menu()->Players[0]->active());
  tap("Canvas/Panels/Start/Tap");
  tap("Canvas/Panels/Home/Garage");
  tap(G + "Back");
  EXPECT_TRUE(menu()->Players[1]->active()) << "back from the garage: still there";
}

TEST_F(GarageTest, TheSelectedNoteShowsUnderTheSelectedVehicleOnly) {
  open_garage();
  tap(G + "Select");
  EXPECT_TRUE(shown(G + "Selected"));
  tap(G + "Right");
  ASSERT_TRUE(shown(G + "Lock"));
  EXPECT_FALSE(shown(G + "Selected")) << "not under a locked vehicle";
  tap(G + "Left");
  EXPECT_TRUE(shown(G + "Selected")) << "back at the selected one";
}

TEST_F(GarageTest, OneCoinShortChangesNothingAndShowsTheMessageForThreeSeconds) {
  open_garage();
  const int32_t cost = price(1);
  zr::settings().write_int("Coins", cost - 1);
  open_garage();
  tap(G + "Right");
  tap(G + "Buy");
  EXPECT_EQ(key_value("Coins"), cost - 1);
  EXPECT_EQ(key_value("Weapons1"), cost);
  EXPECT_TRUE(shown(G + "Lock"));
  EXPECT_TRUE(shown(G + "Message"));
  // The second press comes about 1 s after the first. Another 1.9 s brings the total to about 2.9
  // s, with the message still up, and 0.2 s more passes 3 s. Had the second press restarted the
  // count, the message would stay until about 4 s.
  seconds(1);
  tap(G + "Buy");  // a second press while the first message shows
  seconds(1.9);
  EXPECT_TRUE(shown(G + "Message"));
  seconds(0.2);
  EXPECT_FALSE(shown(G + "Message")) << "hidden 3 s after the first press";
}

// A purchase is confirmed only once it is on disk, even while the frame's writes wait for
// the frame's end; a disk that refuses it keeps the vehicle for the session and says why.
TEST_F(GarageTest, APurchaseIsConfirmedOnlyOnceItIsOnDisk) {
  zr::test::TempDir dir;
  const auto file = dir.path / "settings.db";
  // Declared after dir, so it is destroyed first: the shared store leaves the file before the
  // directory goes. Being a destructor, it also runs when an ASSERT ends the test early.
  struct Restore {
    ~Restore() {
      zr::test::reset_test_vfs();
      zr::settings().defer_writes(false);
      zr::settings().open_in_memory();
    }
  } restore;
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full disk" : "healthy disk");
    // Each round begins without a file, so vehicle 1 is locked again and has a price.
    std::filesystem::remove(file);
    zr::test::reset_test_vfs();
    ASSERT_TRUE(zr::settings().open(file, zr::test::kTestVfs));
    open_garage();
    const int32_t cost = price(1);
    // The 7 spare coins tell a correct subtraction from a balance merely set to zero.
    zr::settings().write_int("Coins", cost + 7);
    open_garage();
    zr::settings().defer_writes(true);  // as in the game's frame loop
    // The disk fills up only after the price table and the balance have been written, so the
    // purchase is the first write it can refuse.
    zr::test::test_vfs().full = full;
    tap(G + "Right");
    tap(G + "Buy");
    EXPECT_EQ(key_value("Weapons1"), 0) << "owned for this session either way";
    EXPECT_EQ(key_value("Coins"), 7);
    // A second store on the same file, opened without the test VFS, sees what has reached the disk
    // and not what the first store still holds in memory.
    zr::SettingsStore disk;
    ASSERT_TRUE(disk.open(file));
    if (full) {
      EXPECT_EQ(price_label(), "Progress can't be saved: the disk is full");
      EXPECT_EQ(disk.read_int("Weapons1"), cost) << "nothing half-written";
      EXPECT_EQ(disk.read_int("Coins"), cost + 7);
    } else {
      EXPECT_EQ(price_label(), "Purchased");
      EXPECT_EQ(disk.read_int("Weapons1"), 0) << "on disk before the frame ends";
      EXPECT_EQ(disk.read_int("Coins"), 7);
    }
    // Room is restored before deferring ends and the store closes, so neither step meets a full
    // disk.
    zr::test::test_vfs().full = false;
    zr::settings().defer_writes(false);
    zr::settings().close();
  }
}

TEST_F(GarageTest, ALockedVehicleIsNeverSelected) {
  open_garage();
  // Called directly, because Select is hidden for a locked vehicle and tap() insists on a visible
  // control.
  menu()->GunSelection_Right();  // vehicle 1, locked
  menu()->GunSelection();
  // Asks whether the key exists, not for its value, since selecting vehicle 0 stores a plain 0.
  EXPECT_FALSE(zr::settings().has_key("SelectedWeapon"));
  menu()->GunSelection_left();
  menu()->GunSelection();
  EXPECT_EQ(key_value("SelectedWeapon"), 0);
}

TEST_F(GarageTest, AVehicleAddedAfterThePriceTableMustStillBeBought) {
  // An older install: the table was written when the list had one vehicle.
  zr::settings().write_int("checkLocking", 1);
  // Only vehicle 0 gets a key. Vehicle 1 has none although the table is marked as written, and
  // start-up must fill in its price rather than take it as owned.
  zr::settings().write_int("Weapons0", 0);
  open_garage();
  EXPECT_EQ(key_value("Weapons1"), price(1));
  EXPECT_GT(price(1), 0);
  tap(G + "Right");
  EXPECT_TRUE(shown(G + "Buy"));
  EXPECT_TRUE(shown(G + "Lock"));
}

TEST_F(GarageTest, TheShowroomCameraTurnsRoundTheVehicle) {
  open_garage();
  zr::Object* cam = at("ShowroomCamera");
  const zr::Vec3 root = at("Showroom/VehicleRoot")->position();
  const float r0 = glm::length(cam->position() - root);
  const zr::Vec3 p0 = cam->position();
  seconds(2);
  // A constant distance alone would also hold for a camera that never moved, so the next check
  // requires it to have travelled.
  EXPECT_NEAR(glm::length(cam->position() - root), r0, 1e-3) << "it circles, keeping its distance";
  EXPECT_GT(glm::length(cam->position() - p0), 0.1f);
}

}  // namespace
}  // namespace zorvo::test

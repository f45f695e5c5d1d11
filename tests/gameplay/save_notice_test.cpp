// The HUD line that tells the player their progress is not being saved.
#include "platform/ui/widgets.h"
#include "tests/gameplay/game_fixture.h"
#include "tests/store/temp_dir.h"
#include "tests/store/test_vfs.h"

namespace zorvo::test {
namespace {

// These tests make the settings file refuse writes and check what the toast tells the player.
// Switches on the shared test VFS decide how the file behaves, the global settings are opened
// through it before the scene loads, and a few frames later the toast is read. Both the settings
// and the VFS outlive a test, so teardown puts them back.
class SaveNoticeTest : public GameFixture {
 protected:
  ~SaveNoticeTest() override {
    // Runs before the member `dir` is destroyed, so the settings have moved off its file by then.
    zr::settings().open_in_memory();
    zr::test::reset_test_vfs();
  }
  // The notice stands on the HUD's toast.
  std::string notice() {
    zr::Object* box = at("Canvas/Toast/Box");
    zr::Object* line = at("Canvas/Toast/Box/Line");
    // A missing toast gets its own text, so it can't pass for a hidden one, which reads as "".
    if (!box || !line) return "<no toast>";
    return box->active() ? line->get<zr::Text>()->text : std::string();
  }
  zr::test::TempDir dir;
};

TEST_F(SaveNoticeTest, ShowsWhileTheDiskIsFullAndGoesWhenSavingWorksAgain) {
  zr::test::reset_test_vfs();
  ASSERT_TRUE(zr::settings().open(dir.path / "settings.db", zr::test::kTestVfs));
  load_game_scene();
  frames(2);
  EXPECT_EQ(notice(), "");

  zr::test::test_vfs().full = true;
  zr::settings().write_int("Coins", 500);
  frames(1);  // the frame's commit fails
  frames(1);
  EXPECT_EQ(notice(), "Progress can't be saved: the disk is full");
  EXPECT_EQ(zr::settings().read_int("Coins"), 500) << "the coins stay for the session";

  zr::test::test_vfs().full = false;
  EXPECT_TRUE(zr::settings().flush());
  frames(1);
  EXPECT_EQ(notice(), "");
}

TEST_F(SaveNoticeTest, ShowsForAReadOnlyFileWhoseProgressStillShows) {
  {
    // Seeds the file while it is still writable; the block ends this store before the settings
    // open the same file.
    zr::SettingsStore store;
    ASSERT_TRUE(store.open(dir.path / "settings.db"));
    ASSERT_TRUE(store.write_int("Coins", 1234));
  }
  zr::test::reset_test_vfs();
  zr::test::test_vfs().read_only = true;
  ASSERT_TRUE(zr::settings().open(dir.path / "settings.db", zr::test::kTestVfs));
  load_game_scene();
  frames(2);
  EXPECT_EQ(notice(), "Progress can't be saved: the settings file is read-only");
  EXPECT_EQ(zr::settings().read_int("Coins"), 1234);
}

}  // namespace
}  // namespace zorvo::test

// The store when the disk fails it: a full disk, a file that may not be written, a power
// loss. Nothing is lost silently: the caller and the player are told, and the player's
// progress is never taken below what was acknowledged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/store/settings_store.h"
#include "tests/store/power_loss.h"
#include "tests/store/temp_dir.h"
#include "tests/store/test_vfs.h"

namespace zr {
namespace {

using test::TempDir;
using test::test_vfs;

// The fault controls are shared by the whole process, so they are cleared on both sides of each
// test and a fault set by one cannot reach the next. The reset also registers the test VFS, which
// must happen before a store opens by its name.
class StoreFaults : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_test_vfs(); }
  void TearDown() override { test::reset_test_vfs(); }
  // The sink appends to this fixture's lines, so a store using it must end before the fixture
  // does; the tests keep their stores as locals.
  SettingsStore::LogSink sink() {
    return [this](std::string_view l) { lines.emplace_back(l); };
  }
  TempDir dir;
  std::filesystem::path file = dir.path / "settings.db";
  std::vector<std::string> lines;
};

TEST_F(StoreFaults, AFullDiskFailsTheWriteKeepsTheValueAndRetries) {
  SettingsStore store(sink());
  ASSERT_TRUE(store.open(file, test::kTestVfs));
  ASSERT_TRUE(store.write_int("Coins", 1234));
  test_vfs().full = true;
  EXPECT_FALSE(store.write_int("Coins", 1734)) << "the caller hears of it";
  EXPECT_EQ(store.problem(), "Progress can't be saved: the disk is full");
  EXPECT_EQ(store.read_int("Coins"), 1734) << "the session goes on with the new value";
  EXPECT_TRUE(store.has_pending());
  EXPECT_FALSE(store.flush());
  // Two attempts have failed by now, the write itself and the flush.
  ASSERT_EQ(lines.size(), 1u) << "one log line, not one per retry";
  EXPECT_NE(lines[0].find("disk is full"), std::string::npos) << lines[0];

  // Nothing older than the last acknowledged value is ever read back.
  {
    // This store opens through the default VFS, so the full-disk fault doesn't touch it and it
    // reads what is really in the file: 1234, since 1734 is still pending in the first store.
    SettingsStore other;
    ASSERT_TRUE(other.open(file));
    EXPECT_EQ(other.read_int("Coins"), 1234);
  }
  test_vfs().full = false;
  EXPECT_TRUE(store.flush()) << "the retry gets through once there is room";
  EXPECT_EQ(store.problem(), "");
  EXPECT_FALSE(store.has_pending());
  store.close();
  SettingsStore reopened;
  ASSERT_TRUE(reopened.open(file));
  EXPECT_EQ(reopened.read_int("Coins"), 1734);
}

TEST_F(StoreFaults, RetriesAfterAFailureWaitTheirTurn) {
  SettingsStore store(sink());
  ASSERT_TRUE(store.open(file, test::kTestVfs));
  store.defer_writes(true);
  test_vfs().full = true;
  ASSERT_TRUE(store.write_int("Coins", 5)) << "staged";
  EXPECT_FALSE(store.flush_when_due(3600));
  test_vfs().full = false;
  // The disk has room again, so this false can only come from the wait; an interval of 0 then lets
  // the retry through.
  EXPECT_FALSE(store.flush_when_due(3600)) << "not asked again so soon";
  EXPECT_TRUE(store.has_pending());
  EXPECT_TRUE(store.flush_when_due(0));
  EXPECT_FALSE(store.has_pending());
}

TEST_F(StoreFaults, AReadOnlyFileIsReadAndChangesStayInMemory) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(file));
    ASSERT_TRUE(store.write_int("Coins", 1234));
    ASSERT_TRUE(store.write_int("LevelLock", 4));
  }
  // The flag is looked at when a file is opened, so it has to be set before open(); setting it
  // later would leave an open file writable.
  test_vfs().read_only = true;
  SettingsStore store(sink());
  EXPECT_TRUE(store.open(file, test::kTestVfs));
  EXPECT_TRUE(store.read_only());
  EXPECT_EQ(store.read_int("Coins"), 1234) << "the player's progress shows";
  EXPECT_EQ(store.read_int("LevelLock"), 4);
  EXPECT_EQ(store.problem(), "Progress can't be saved: the settings file is read-only");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("kept in memory"), std::string::npos) << lines[0];
  EXPECT_FALSE(store.write_int("Coins", 1734));
  EXPECT_EQ(store.read_int("Coins"), 1734) << "kept for the session";
  store.close();
  test_vfs().read_only = false;
  SettingsStore after;
  ASSERT_TRUE(after.open(file));
  EXPECT_EQ(after.read_int("Coins"), 1234) << "the file was left as it was";
}

// The same with the file system's own permissions (not when run as root, who may write anyway).
// A disk that is full before the game starts: the store is read (the player's progress
// shows), the session's changes wait in memory and are reported as not saved, and the
// first retry after room is made writes them.
TEST_F(StoreFaults, ADiskFullAtOpenIsReadAndSavingIsRetried) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(file));
    ASSERT_TRUE(store.write_int("Coins", 1234));
    ASSERT_TRUE(store.write_int("LevelLock", 4));
  }
  test_vfs().full = true;
  test_vfs().no_room_for_index = true;
  SettingsStore store(sink());
  EXPECT_TRUE(store.open(file, test::kTestVfs));
  EXPECT_TRUE(store.read_only());
  EXPECT_EQ(store.read_int("Coins"), 1234) << "the player's progress shows";
  EXPECT_EQ(store.read_int("LevelLock"), 4);
  EXPECT_EQ(store.problem(), "Progress can't be saved: the disk is full");
  // A write, and the flush a purchase or the console's `key` asks for, fail while nothing
  // reaches the disk; the value is kept for the session.
  EXPECT_FALSE(store.write_int("Coins", 1734));
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(store.read_int("Coins"), 1734);
  {
    SettingsStore other;
    ASSERT_TRUE(other.open(file));
    EXPECT_EQ(other.read_int("Coins"), 1234);
  }
  test_vfs().full = false;
  test_vfs().no_room_for_index = false;
  EXPECT_TRUE(store.flush_when_due(0)) << "the retry opens the file for writing and saves";
  EXPECT_FALSE(store.read_only());
  EXPECT_EQ(store.problem(), "");
  EXPECT_EQ(store.read_int("LevelLock"), 4);
  store.close();
  SettingsStore reopened;
  ASSERT_TRUE(reopened.open(file));
  EXPECT_EQ(reopened.read_int("Coins"), 1734);
  EXPECT_EQ(reopened.read_int("LevelLock"), 4);
}

// The same with the file system's own permissions (not when run as root, who may write anyway).
TEST_F(StoreFaults, AReadOnlyFolderOnDiskIsRead) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(file));
    ASSERT_TRUE(store.write_int("Coins", 1234));
  }
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  // The folder is closed too, so SQLite can't create a journal or WAL file beside the database.
  ASSERT_EQ(chmod(dir.path.c_str(), 0555), 0);
  SettingsStore store(sink());
  EXPECT_TRUE(store.open(file));
  EXPECT_TRUE(store.read_only());
  EXPECT_EQ(store.read_int("Coins"), 1234);
  EXPECT_FALSE(store.problem().empty());
  store.close();
  // The folder must be writable again, or TempDir's destructor could not delete the file in it
  // and, ignoring the error, would leave it behind.
  chmod(dir.path.c_str(), 0755);
  chmod(file.c_str(), 0644);
}

TEST_F(StoreFaults, PowerLossesLoseNoAcknowledgedWriteAndDamageNothing) {
  const auto f = test::run_power_losses(dir.path / "loss", 300, 7);
  EXPECT_EQ(f.losses, 300);
  // Zero lost writes would prove nothing if hardly any had been made. Over 1000 in 300 losses is
  // more than three acknowledged writes per loss on average.
  EXPECT_GT(f.acknowledged, 1000);
  EXPECT_GT(f.dropped_writes, 0) << "the losses really undid writes";
  EXPECT_EQ(f.lost, 0) << f.first_problem;
  EXPECT_EQ(f.damaged, 0) << f.first_problem;
}

}  // namespace
}  // namespace zr

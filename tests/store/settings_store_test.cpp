#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"
#include "tests/store/temp_dir.h"

namespace zr {
namespace {

using test::TempDir;

struct Lines {
  std::vector<std::string> lines;
  SettingsStore::LogSink sink() {
    // The sink keeps a pointer to this object, so a Lines must stay in place and outlive the store
    // that logs to it.
    return [this](std::string_view l) { lines.emplace_back(l); };
  }
};

// A second, independent connection, as another process or the sqlite3 tool would have.
struct RawDb {
  sqlite3* db = nullptr;
  // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
  // used in a constructor.
  explicit RawDb(const std::filesystem::path& p) { EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK); }
  ~RawDb() { sqlite3_close(db); }
  void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }
  // Gives -1 when the key has no row or the query fails, so it cannot tell those from a stored -1.
  long long value(const char* key) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr);
    // SQLITE_STATIC means SQLite does not copy the key. That holds here because the statement is
    // finalized before the caller's string can go away.
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
  }
  // A failed query gives -1, so a result of 0 means that the table exists and is empty.
  long long count_rows() {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &st, nullptr);
    long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
  }
};

class SettingsStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialized in order of
  // declaration.
  std::filesystem::path file = dir.path / "settings.db";
  Lines log;
};

TEST_F(SettingsStoreTest, UnwrittenKeysReadAsDefault) {
  SettingsStore store(log.sink());
  ASSERT_TRUE(store.open(file));
  EXPECT_FALSE(store.in_memory());
  EXPECT_EQ(store.read_int("coins"), 0);
  EXPECT_EQ(store.read_int("coins", 250), 250);
  EXPECT_EQ(store.read_int("coins", -3), -3);
  // Reading with a default must not create the key.
  EXPECT_FALSE(store.has_key("coins"));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsStoreTest, WriteThenReadAndOverwrite) {
  SettingsStore store(log.sink());
  ASSERT_TRUE(store.open(file));
  ASSERT_TRUE(store.write_int("coins", 40));
  EXPECT_TRUE(store.has_key("coins"));
  EXPECT_EQ(store.read_int("coins"), 40);
  EXPECT_EQ(store.read_int("coins", 999), 40);  // a stored value beats the default
  ASSERT_TRUE(store.write_int("coins", 0));
  EXPECT_TRUE(store.has_key("coins"));  // a stored 0 is still stored
  EXPECT_EQ(store.read_int("coins", 999), 0);
  ASSERT_TRUE(store.write_int("coins", -17));
  EXPECT_EQ(store.read_int("coins"), -17);
}

TEST_F(SettingsStoreTest, ValuesSurviveReopenAcrossTheWholeRange) {
  const std::vector<std::pair<std::string, std::int32_t>> values = {
      {"min", INT32_MIN}, {"max", INT32_MAX}, {"minus_one", -1}, {"zero", 0}, {"level", 12}};
  {
    // This store is destroyed at the end of the block, so the values read afterwards can only come
    // from the file.
    SettingsStore store(log.sink());
    ASSERT_TRUE(store.open(file));
    for (const auto& [k, v] : values) ASSERT_TRUE(store.write_int(k, v));
  }
  SettingsStore again(log.sink());
  ASSERT_TRUE(again.open(file));
  // The default 5 is none of the stored values, so a lost key cannot pass for a kept one.
  for (const auto& [k, v] : values) EXPECT_EQ(again.read_int(k, 5), v) << k;
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsStoreTest, KeysAreCaseSensitive) {
  SettingsStore store(log.sink());
  ASSERT_TRUE(store.open(file));
  ASSERT_TRUE(store.write_int("Volume", 1));
  ASSERT_TRUE(store.write_int("volume", 2));
  ASSERT_TRUE(store.write_int("VOLUME", 3));
  EXPECT_EQ(store.read_int("Volume"), 1);
  EXPECT_EQ(store.read_int("volume"), 2);
  EXPECT_EQ(store.read_int("VOLUME"), 3);
  EXPECT_FALSE(store.has_key("vOLUME"));
}

TEST_F(SettingsStoreTest, KeysAreStoredVerbatim) {
  // Text that would break or change a query built by pasting strings together.
  const std::vector<std::string> keys = {
      "it's",
      "\"quoted\"",
      "x'; DROP TABLE settings; --",
      "Robert'); DELETE FROM settings WHERE ('1'='1",
      "a = ?1",
      "%",
      "_",
      "",
      "with spaces and\ttab",
      "line\nbreak",
      "\xe0\xa4\xb8\xe0\xa5\x87\xe0\xa4\x9f",  // non-ASCII text
      "key",
  };
  {
    SettingsStore store(log.sink());
    ASSERT_TRUE(store.open(file));
    // Each key gets its own number, 100 to 111, so two keys that were mixed up would show, and so
    // would a missing one, which reads as 0.
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store.write_int(keys[i], static_cast<int>(i) + 100));
  }
  SettingsStore store(log.sink());
  ASSERT_TRUE(store.open(file));
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.read_int(keys[i]), static_cast<int>(i) + 100) << keys[i];
  // Wildcards are not patterns: "k_y" and "%" must not find "key".
  EXPECT_FALSE(store.has_key("k_y"));
  EXPECT_FALSE(store.has_key("ke%"));
  store.close();
  RawDb raw(file);
  // One row per key: none were merged, and none of the SQL inside the keys was run.
  EXPECT_EQ(raw.count_rows(), static_cast<long long>(keys.size()));
}

TEST_F(SettingsStoreTest, WritesGoThroughToTheFileAndReadsComeFromMemory) {
  SettingsStore store(log.sink());
  ASSERT_TRUE(store.open(file));
  ASSERT_TRUE(store.write_int("music", 7));
  RawDb raw(file);
  // A write is on disk, visible to another connection, as soon as it returns...
  EXPECT_EQ(raw.value("music"), 7);
  // ...while reads never ask the disk: the store owns the file while it is open.
  raw.exec("UPDATE settings SET value = 9 WHERE key = 'music'");
  EXPECT_EQ(store.read_int("music"), 7);
}

// The game's frame loop defers writes: a frame's writes reach the disk together at its end.
TEST_F(SettingsStoreTest, DeferredWritesWaitForTheFlushAndGoInTogether) {
  SettingsStore store(log.sink());
  ASSERT_TRUE(store.open(file));
  store.defer_writes(true);
  // While writes are deferred, true means that the write was accepted, not that it is on disk.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(store.write_int("coin" + std::to_string(i), i));
  EXPECT_EQ(store.read_int("coin49"), 49) << "reads see a write at once";
  EXPECT_TRUE(store.has_pending());
  RawDb raw(file);
  // Exactly 0, not -1: opening the store has already created the table, and only the rows are
  // waiting.
  EXPECT_EQ(raw.count_rows(), 0);
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(store.has_pending());
  EXPECT_EQ(raw.count_rows(), 50);
  // Closing commits what is still pending.
  ASSERT_TRUE(store.write_int("last", 5));
  store.close();
  EXPECT_EQ(raw.value("last"), 5);
}

TEST_F(SettingsStoreTest, CreatesMissingParentFolders) {
  auto nested = dir.path / "a" / "b" / "c" / "settings.db";
  SettingsStore store(log.sink());
  ASSERT_TRUE(store.open(nested));
  ASSERT_TRUE(store.write_int("k", 1));
  EXPECT_TRUE(std::filesystem::exists(nested));
  EXPECT_EQ(store.path(), nested);
}

TEST_F(SettingsStoreTest, UnopenableLocationFallsBackToMemory) {
  // A regular file where a folder should be: no folder can be created there.
  test::write_file(dir.path / "not-a-folder", "x");
  SettingsStore store(log.sink());
  EXPECT_FALSE(store.open(dir.path / "not-a-folder" / "settings.db"));
  EXPECT_TRUE(store.in_memory());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("in memory"), std::string::npos) << log.lines[0];
  // The game keeps running with settings for this session, but a write says it was not
  // saved (nothing reaches a disk).
  EXPECT_FALSE(store.write_int("coins", 5));
  EXPECT_EQ(store.read_int("coins"), 5);
  EXPECT_EQ(store.problem(), "Progress can't be saved: the settings file can't be written");
}

TEST_F(SettingsStoreTest, HandEditedBadValuesReadAsDefault) {
  {
    SettingsStore store(log.sink());
    // Opened only to create the settings table that the raw insert needs.
    ASSERT_TRUE(store.open(file));
  }
  {
    RawDb raw(file);
    // One value of each unusable kind: text, an integer above INT32_MAX, and a fraction. Plain
    // conversion would hide the last two, since 5000000000 cut to 32 bits reads as 705032704 and
    // 2.5 as 2.
    raw.exec("INSERT INTO settings VALUES('text', 'lots'), ('huge', 5000000000), ('real', 2.5)");
  }
  SettingsStore store(log.sink());
  ASSERT_TRUE(store.open(file));
  EXPECT_EQ(store.read_int("text", 3), 3);
  EXPECT_EQ(store.read_int("huge", 3), 3);
  EXPECT_EQ(store.read_int("real", 3), 3);
  // One message for each bad value.
  EXPECT_EQ(log.lines.size(), 3u) << ::testing::PrintToString(log.lines);
  // Writing a proper value repairs the key.
  ASSERT_TRUE(store.write_int("huge", 4));
  EXPECT_EQ(store.read_int("huge", 3), 4);
}

TEST_F(SettingsStoreTest, ClosedStoreReadsDefaultsAndWritesToMemory) {
  // Never opened, unlike the stores in the other tests.
  SettingsStore store(log.sink());
  EXPECT_EQ(store.read_int("k", 8), 8);
  EXPECT_FALSE(store.has_key("k"));
  EXPECT_TRUE(store.write_int("k", 2));
  EXPECT_TRUE(store.in_memory());
  EXPECT_EQ(store.read_int("k"), 2);
  // The two reads, the key lookup and the write together log a single line, not one each.
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace zr

// The journal beside a settings file is replayed only when it was written for that file: one
// left there by another settings file is moved aside (never deleted), the store starts from
// the file itself, and the log and the player hear of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "platform/store/settings_store.h"
#include "tests/store/temp_dir.h"

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page numbers of a journal's frames.
std::vector<uint32_t> journal_pages(const std::string& wal) {
  const auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(wal[at])) << 24) | (uint32_t(uint8_t(wal[at + 1])) << 16) |
           (uint32_t(uint8_t(wal[at + 2])) << 8) | uint32_t(uint8_t(wal[at + 3]));
  };
  std::vector<uint32_t> pages;
  if (wal.size() < 32) return pages;
  const size_t page_size = be32(8);
  for (size_t at = 32; at + 24 + page_size <= wal.size(); at += 24 + page_size) pages.push_back(be32(at));
  return pages;
}

void fill(SettingsStore& s, int base, int coins) {
  s.defer_writes(true);
  for (int i = 0; i < 600; ++i) s.write_int("k" + std::to_string(i), base + i);
  s.write_int("Coins", coins);
  ASSERT_TRUE(s.flush());
  s.defer_writes(false);
}

// Copies what was committed into the file and starts the journal afresh, as SQLite does
// now and then on its own: the next commit's frames are all the journal holds.
void checkpoint(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

class Journals : public ::testing::Test {
 protected:
  SettingsStore::LogSink sink() {
    return [this](std::string_view l) { lines.emplace_back(l); };
  }
  bool logged(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  TempDir dir;
  fs::path mine = dir.path / "settings.db";
  std::vector<std::string> lines;
};

TEST_F(Journals, AJournalOfAnotherSettingsFileIsSetAsideAndTheFileRead) {
  {
    SettingsStore a;
    ASSERT_TRUE(a.open(mine));
    fill(a, 1000, 1234);
  }
  // Another settings file, mid-session: its journal holds commits of its own pages only
  // (not page 1), the case a check kept in the file's first page alone would miss.
  const fs::path other = dir.path / "other" / "settings.db";
  std::string foreign;
  {
    SettingsStore b;
    ASSERT_TRUE(b.open(other));
    fill(b, 3000, 3333);
    b.close();
    ASSERT_TRUE(b.open(other));  // opening writes page 1 (the schema's header) ...
    checkpoint(other);           // ... which this puts in the file
    fill(b, 4000, 4444);
    foreign = read_bytes(other.string() + "-wal");
  }
  const std::vector<uint32_t> pages = journal_pages(foreign);
  ASSERT_FALSE(pages.empty());
  for (uint32_t p : pages) ASSERT_NE(p, 1u) << "the journal should hold other pages only";
  test::write_file(mine.string() + "-wal", foreign);

  SettingsStore store(sink());
  ASSERT_TRUE(store.open(mine));
  EXPECT_FALSE(store.read_only());
  EXPECT_EQ(store.read_int("Coins"), 1234) << "the player's own progress";
  EXPECT_EQ(store.read_int("k599"), 1599);
  EXPECT_TRUE(logged("does not belong to " + mine.string())) << ::testing::PrintToString(lines);
  EXPECT_FALSE(store.take_notice().empty()) << "the player is told";
  EXPECT_TRUE(store.take_notice().empty()) << "once";
  // Moved aside, not deleted.
  bool kept = false;
  for (const auto& e : fs::directory_iterator(dir.path))
    kept = kept || (e.path().filename().string().find("settings.db.foreign-") == 0 && read_bytes(e.path()) == foreign);
  EXPECT_TRUE(kept);
  // And the store goes on saving.
  ASSERT_TRUE(store.write_int("Coins", 1300));
  store.close();
  SettingsStore again;
  ASSERT_TRUE(again.open(mine));
  EXPECT_EQ(again.read_int("Coins"), 1300);
  EXPECT_EQ(again.read_int("k0"), 1000);
}

// The file's own journal after a crash (copied while the store was open) is replayed.
TEST_F(Journals, TheFilesOwnJournalIsReplayed) {
  SettingsStore a;
  ASSERT_TRUE(a.open(mine));
  fill(a, 1000, 1234);
  ASSERT_TRUE(a.write_int("Coins", 1777));
  const fs::path copy = dir.path / "copy" / "settings.db";
  fs::create_directories(copy.parent_path());
  test::write_file(copy, read_bytes(mine));
  test::write_file(copy.string() + "-wal", read_bytes(mine.string() + "-wal"));
  ASSERT_FALSE(journal_pages(read_bytes(copy.string() + "-wal")).empty());

  SettingsStore store(sink());
  ASSERT_TRUE(store.open(copy));
  EXPECT_EQ(store.read_int("Coins"), 1777);
  EXPECT_EQ(store.read_int("k599"), 1599);
  EXPECT_FALSE(logged("does not belong")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(store.take_notice().empty());
}

}  // namespace
}  // namespace zr

/*
 * Puts an unusable file where the settings store expects its own, opens the store on it and checks
 * that the file is set aside unchanged while an empty, working store takes its place. Each damage
 * case is a function that builds the bad file, some from nothing and others by spoiling a valid
 * store, and one parameterized test runs the same checks on them all. A last test damages the same
 * path three times in a row to show that the copies do not replace each other.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"
#include "tests/store/temp_dir.h"

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;
using test::write_file;

// A real settings file spanning many pages, closed cleanly.
void make_valid_store(const fs::path& file) {
  SettingsStore store([](std::string_view) {});
  ASSERT_TRUE(store.open(file));
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(store.write_int("player.stat." + std::to_string(i), i));
}

// Goes around the store with plain SQLite. Opening creates the file when it is missing, which is
// how the cases that do not start from a valid store get their database.
void raw_exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The seed is fixed, so equal lengths give equal bytes and a failing case can be repeated.
std::string garbage(std::size_t n) {
  std::mt19937 gen(42);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen());
  return s;
}

std::vector<fs::path> moved_aside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // A find at position 0 tests for the prefix. SQLite's -wal and -shm companions may be moved
    // along with the database, and they are left out so that one damaged store counts as one copy.
    if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      out.push_back(e.path());
  }
  return out;
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> damage;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const std::vector<DamageCase>& damage_cases() {
  static const std::vector<DamageCase> cases = {
      {"garbage bytes", [](const fs::path& f) { write_file(f, garbage(8192)); }},
      {"a text file", [](const fs::path& f) { write_file(f, "volume=7\nmusic=on\n"); }},
      {"bad header",
       [](const fs::path& f) {
         make_valid_store(f);
         std::string bytes = read_file(f);
         // The replacement is 16 bytes, the length of SQLite's own signature, so nothing after it
         // shifts and only the signature is wrong.
         bytes.replace(0, 16, "NotADatabase!!!!");
         write_file(f, bytes);
       }},
      {"truncated mid-page",
       [](const fs::path& f) {
         make_valid_store(f);
         // With 4096-byte pages half the file is a multiple of 2048, so the extra 100 bytes keep
         // the cut off a page boundary.
         fs::resize_file(f, fs::file_size(f) / 2 + 100);
       }},
      {"truncated at a page boundary",
       [](const fs::path& f) {
         make_valid_store(f);
         // Dividing and multiplying rounds down to whole pages: 11 pages are 45056 bytes, half is
         // 22528, and the file is cut to 20480, or 5 pages.
         fs::resize_file(f, (fs::file_size(f) / 2) / 4096 * 4096);
       }},
      {"truncated inside the header",
       [](const fs::path& f) {
         make_valid_store(f);
         // SQLite's header takes 100 bytes, so this leaves half of it.
         fs::resize_file(f, 50);
       }},
      {"a damaged page",
       [](const fs::path& f) {
         make_valid_store(f);
         std::string bytes = read_file(f);
         ASSERT_GT(bytes.size(), 3u * 4096);
         // Overwrites the third page and keeps the length. The header page stays intact, so the
         // file still looks like a settings database at first sight.
         bytes.replace(2 * 4096, 4096, garbage(4096));
         write_file(f, bytes);
       }},
      {"another program's database",
       [](const fs::path& f) { raw_exec(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
      {"settings table of another layout",
       [](const fs::path& f) {
         // The table and column names match the store's, but value is TEXT and key is not unique,
         // so finding a table called settings is not enough to accept the file.
         raw_exec(f, "PRAGMA application_id = 1515344724; CREATE TABLE settings(key TEXT, value TEXT)");
       }},
      {"written by a newer version",
       [](const fs::path& f) {
         make_valid_store(f);
         raw_exec(f, "PRAGMA user_version = 99");
       }},
  };
  return cases;
}

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
  TempDir dir;
  const fs::path file = dir.path / "settings.db";
  GetParam().damage(file);
  // A failed ASSERT inside a damage function or its helpers returns only from that function, so
  // the test has to stop here itself.
  if (HasFatalFailure()) return;
  const std::string damaged_bytes = read_file(file);

  std::vector<std::string> lines;
  SettingsStore store([&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_TRUE(store.open(file));
  EXPECT_FALSE(store.in_memory());

  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("moved it to"), std::string::npos) << lines[0];

  // Kept byte for byte for the player or a developer to look at.
  auto aside = moved_aside(dir.path);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(read_file(aside[0]), damaged_bytes);
  EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];

  EXPECT_FALSE(store.has_key("player.stat.5"));
  // The valid store held 5 under this key, so -1 shows that nothing was carried over from the
  // damaged file.
  EXPECT_EQ(store.read_int("player.stat.5", -1), -1);

  // The new file works and persists.
  ASSERT_TRUE(store.write_int("coins", 12));
  store.close();
  lines.clear();
  SettingsStore again([&](std::string_view l) { lines.emplace_back(l); });
  ASSERT_TRUE(again.open(file));
  EXPECT_EQ(again.read_int("coins"), 12);
  EXPECT_TRUE(lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest, ::testing::ValuesIn(damage_cases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                           std::string n;
                           // Test names may hold only letters, digits and underscores, so
                           // "truncated mid-page" becomes "truncated_mid_page". Two cases that
                           // differ only in punctuation would end up with the same name.
                           for (char c : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

TEST(DamagedFile, RepeatedDamageKeepsEveryCopy) {
  // Two damaged files within the same second must not overwrite each other's copy.
  TempDir dir;
  const fs::path file = dir.path / "settings.db";
  std::vector<std::string> lines;
  std::vector<std::string> written;
  for (const char* content : {"first damaged file", "second damaged file", "third damaged file"}) {
    written.push_back(std::string(content) + std::string(600, 'x'));
    write_file(file, written.back());
    // The store lives for one pass, so it is gone before the next pass writes bad content over the
    // new database it left at this path.
    SettingsStore store([&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_TRUE(store.open(file));
  }
  auto aside = moved_aside(dir.path);
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> kept;
  for (const auto& p : aside) kept.push_back(read_file(p));
  // Directory order is unspecified. Sorting is enough to match because the contents were written
  // in alphabetical order: first, second, third.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, written);
  EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
}  // namespace zr

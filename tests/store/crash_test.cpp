// Kills a writing process at arbitrary moments and checks that every write it saw return
// is on disk and the file is sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"
#include "tests/store/temp_dir.h"

extern char** environ;

namespace zr {
namespace {

namespace fs = std::filesystem;

struct KilledRun {
  int last_reported = -1;  // highest step the child reported as written
  bool killed = false;
};

// Runs the writer, waits for it to report kill_after steps, then SIGKILLs it.
KilledRun run_and_kill(const fs::path& file, int kill_after) {
  KilledRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::string path = file.string();
  std::string count = "1000000";
  char* argv[] = {const_cast<char*>(ZR_STORE_WRITER), path.data(), count.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, ZR_STORE_WRITER, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return run;
  }
  std::string pending;
  char buf[4096];
  auto take_lines = [&] {
    std::size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      run.last_reported = std::stoi(pending.substr(0, nl));
      pending.erase(0, nl + 1);
    }
  };
  while (run.last_reported + 1 < kill_after) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;  // the child ended early; the test sees killed == false
    pending.append(buf, static_cast<std::size_t>(n));
    take_lines();
  }
  run.killed = kill(pid, SIGKILL) == 0;
  // Whatever the child reported before it died counts too.
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) pending.append(buf, static_cast<std::size_t>(n));
  take_lines();
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.killed = run.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return run;
}

std::string integrity(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

class CrashTest : public ::testing::TestWithParam<int> {};

TEST_P(CrashTest, EveryReturnedWriteSurvivesAKill) {
  test::TempDir dir;
  const fs::path file = dir.path / "settings.db";
  const KilledRun run = run_and_kill(file, GetParam());
  ASSERT_TRUE(run.killed) << "the writer did not run until killed";
  ASSERT_GE(run.last_reported + 1, GetParam());

  // Checked before the store opens the file, which could repair or move it.
  EXPECT_EQ(integrity(file), "ok");

  std::vector<std::string> lines;
  SettingsStore store([&](std::string_view l) { lines.emplace_back(l); });
  ASSERT_TRUE(store.open(file));
  EXPECT_TRUE(lines.empty()) << lines.front();
  for (int i = 0; i <= run.last_reported; ++i) {
    ASSERT_TRUE(store.has_key("key-" + std::to_string(i))) << "write " << i << " of " << run.last_reported << " lost";
    ASSERT_EQ(store.read_int("key-" + std::to_string(i)), i * 7 + 1);
  }
  // The overwritten key holds the last reported step, or the one after it if the kill
  // landed between that step's writes and its report; never an older value.
  const int counter = store.read_int("counter", -1);
  EXPECT_GE(counter, run.last_reported);
  EXPECT_LE(counter, run.last_reported + 1);
  if (counter == run.last_reported + 1) {
    EXPECT_TRUE(store.has_key("key-" + std::to_string(counter)));
  }
}

// Different kill points land in different phases: first writes, creation, steady state.
INSTANTIATE_TEST_SUITE_P(KillPoints, CrashTest, ::testing::Values(1, 2, 17, 120, 400));

// Many kills at random points, each on a fresh file; $ZR_KILLS sets how many (default 3;
// scripts/kill_test.sh runs thousands) and the figures are printed.
TEST(CrashRuns, RandomKillPointsLoseNothingAcknowledged) {
  const char* env = std::getenv("ZR_KILLS");
  const int kills = env != nullptr ? std::atoi(env) : 3;
  std::mt19937 rng(env != nullptr ? std::random_device{}() : 5);
  long killed = 0, acknowledged = 0, lost = 0, damaged = 0;
  for (int k = 0; k < kills; ++k) {
    test::TempDir dir;
    const fs::path file = dir.path / "settings.db";
    const KilledRun run = run_and_kill(file, std::uniform_int_distribution<int>(1, 200)(rng));
    if (!run.killed) continue;
    ++killed;
    if (integrity(file) != "ok") ++damaged;
    SettingsStore store([&](std::string_view) { ++damaged; });
    if (!store.open(file)) continue;
    for (int i = 0; i <= run.last_reported; ++i) {
      ++acknowledged;
      if (store.read_int("key-" + std::to_string(i), -1) != i * 7 + 1) ++lost;
    }
    ++acknowledged;
    if (store.read_int("counter", -1) < run.last_reported) ++lost;
  }
  std::printf("kills: %ld, acknowledged writes checked: %ld, lost: %ld, damaged: %ld\n", killed, acknowledged, lost,
              damaged);
  EXPECT_EQ(killed, kills);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(damaged, 0);
}

}  // namespace
}  // namespace zr

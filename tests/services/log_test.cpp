#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/core/log.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

fs::path temp_path(const char* name) {
  return fs::temp_directory_path() / ("zr_services_test-" + std::to_string(getpid())) / name;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Log, KeepsTheLastLines) {
  Log log(3);
  log.set_echo_to_stderr(false);
  for (const char* l : {"one", "two", "three", "four", "five"}) log.log(l);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"three", "four", "five"}));
  EXPECT_TRUE(log.has_line("fou"));
  EXPECT_FALSE(log.has_line("two"));  // pushed out
  log.set_capacity(1);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"five"}));
  log.clear();
  EXPECT_FALSE(log.has_line("five"));
}

// The terminal shows log lines marked, the file and the ring keep them as they are, and
// engine lines reach all three.
TEST(Log, EngineLinesReachTheFileAndAreMarkedOnTheTerminal) {
  const fs::path file = temp_path("marked.log");
  ASSERT_TRUE(log().open_file(file));
  route_engine_log();
  testing::internal::CaptureStderr();
  log_line("taxi1");
  log().log("two\nlines");
  const std::string terminal = testing::internal::GetCapturedStderr();
  log().close_file();
  EXPECT_EQ(terminal, "log: taxi1\nlog: two\nlog: lines\n");
  EXPECT_EQ(read_file(file), "taxi1\ntwo\nlines\n");
  EXPECT_TRUE(log().has_line("taxi1"));
}

TEST(Log, SplitsTextIntoLines) {
  Log log;
  log.set_echo_to_stderr(false);
  log.log("first\nsecond\n");
  log.log("");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"first", "second", ""}));
}

TEST(Log, WritesTheFile) {
  const fs::path file = temp_path("sub/zorvo.log");
  fs::remove_all(file.parent_path().parent_path());
  {
    Log log;
    log.set_echo_to_stderr(false);
    ASSERT_TRUE(log.open_file(file));
    log.log("settings: opened");
    log.log("a\nb");
    // Flushed per line: readable while the log is still open.
    EXPECT_EQ(read_file(file), "settings: opened\na\nb\n");
  }
  {
    Log log;  // a new session starts a fresh file
    log.set_echo_to_stderr(false);
    ASSERT_TRUE(log.open_file(file));
    log.log("again");
  }
  EXPECT_EQ(read_file(file), "again\n");
  fs::remove_all(file.parent_path().parent_path());
}

TEST(Log, UnwritableFileIsReportedAndLoggingGoesOn) {
  const fs::path blocker = temp_path("blocker");
  fs::create_directories(blocker.parent_path());
  std::ofstream(blocker) << "x";
  Log log;
  log.set_echo_to_stderr(false);
  EXPECT_FALSE(log.open_file(blocker / "zorvo.log"));
  EXPECT_TRUE(log.has_line("cannot write"));
  log.log("still here");
  EXPECT_TRUE(log.has_line("still here"));
  fs::remove_all(blocker.parent_path());
}

TEST(Log, ManyThreadsLoseNoLines) {
  Log log(100000);
  log.set_echo_to_stderr(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 1000; ++i) log.log("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(log.lines().size(), 4000u);
  EXPECT_TRUE(log.has_line("thread 3 line 999"));
}

}  // namespace
}  // namespace zr

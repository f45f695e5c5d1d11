#pragma once
// The log, in one place. Every line goes to the log file when one is open (the game opens
// zorvo.log in its data folder), into a ring of the last lines kept in memory (the
// console's and tests' "has the log a line"), and to standard error marked "log: ", so a
// terminal tells log lines from a program's own output. Safe to call from any thread.
#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

class Log {
 public:
  explicit Log(std::size_t capacity = 1000);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Text with line breaks becomes one line per break; a trailing break is dropped.
  void log(std::string_view text);

  // Starts a fresh log file (parent folders created), replacing any open one. On failure
  // logs why and returns false; logging goes on without a file.
  bool open_file(const std::filesystem::path& path);
  void close_file();
  // Whether lines are echoed (marked) to standard error; on by default.
  void set_echo_to_stderr(bool on);

  // How many recent lines are kept in memory; 0 keeps none.
  void set_capacity(std::size_t lines);
  std::vector<std::string> lines() const;
  bool has_line(std::string_view substring) const;
  void clear();

 private:
  void add_line(std::string_view line);

  mutable std::mutex mutex_;
  std::deque<std::string> recent_;
  std::size_t capacity_;
  std::FILE* file_ = nullptr;
  bool echo_ = true;
};

// The process's log.
Log& log();

// A line for the process log, or for the sink a test installed instead.
void log_line(std::string_view line);
// Sends log_line's lines somewhere else (tests collect them); an empty sink restores the log.
void set_log_sink(std::function<void(std::string_view)> sink);
// Sends log_line's lines to the process log again (what an empty sink does).
void route_engine_log();

}  // namespace zr

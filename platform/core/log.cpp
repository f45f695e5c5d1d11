/*
 * Splits text into lines and sends each to stderr, the open file and a bounded in-memory queue, as
 * each is enabled. One mutex guards that state, and add_line relies on its caller holding it. The
 * free functions share one process-wide Log, but an installed sink takes log_line's text whole,
 * before any splitting.
 */
#include "platform/core/log.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace zr {

Log::Log(std::size_t capacity) : capacity_(capacity) {}

Log::~Log() { close_file(); }

void Log::log(std::string_view text) {
  // Only one break is dropped: "a\n\n" logs "a" and an empty line, and empty text logs one empty
  // line.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::lock_guard lock(mutex_);
  for (;;) {
    std::size_t nl = text.find('\n');
    add_line(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

void Log::add_line(std::string_view line) {
  if (echo_) {
    std::fputs("log: ", stderr);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_ != nullptr) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    // Flushed per line so the file has everything up to a crash.
    std::fflush(file_);
  }
  // Without this return, a capacity of 0 would reach pop_front on an empty deque, which is
  // undefined.
  if (capacity_ == 0) return;
  if (recent_.size() >= capacity_) recent_.pop_front();
  recent_.emplace_back(line);
}

bool Log::open_file(const std::filesystem::path& path) {
  close_file();
  std::error_code ec;
  // The error code keeps this from throwing; if the folder is still missing, fopen fails and the
  // reason is logged.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) {
    std::string why = std::strerror(errno);
    log("cannot write the log file " + path.string() + " (" + why + "); logging without a file");
    return false;
  }
  // Locked only now because close_file and log take the same non-recursive mutex and would
  // deadlock under it.
  std::lock_guard lock(mutex_);
  file_ = f;
  return true;
}

void Log::close_file() {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void Log::set_echo_to_stderr(bool on) {
  std::lock_guard lock(mutex_);
  echo_ = on;
}

void Log::set_capacity(std::size_t lines) {
  std::lock_guard lock(mutex_);
  capacity_ = lines;
  while (recent_.size() > capacity_) recent_.pop_front();
}

std::vector<std::string> Log::lines() const {
  std::lock_guard lock(mutex_);
  return {recent_.begin(), recent_.end()};
}

bool Log::has_line(std::string_view substring) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : recent_) {
    if (l.find(substring) != std::string::npos) return true;
  }
  return false;
}

void Log::clear() {
  std::lock_guard lock(mutex_);
  recent_.clear();
}

Log& log() {
  // Built on first call, so code running during static initialisation can already log.
  static Log instance;
  return instance;
}

namespace {
std::function<void(std::string_view)>& sink() {
  static std::function<void(std::string_view)> s;
  return s;
}
}  // namespace

void log_line(std::string_view line) {
  if (sink()) {
    sink()(line);
    return;
  }
  log().log(line);
}

void set_log_sink(std::function<void(std::string_view)> s) { sink() = std::move(s); }

void route_engine_log() { sink() = nullptr; }

}  // namespace zr

#pragma once
// The persistent settings store: 32-bit signed integers under case-sensitive string keys,
// kept in one SQLite file (WAL, synchronous=FULL).
//
// Reads come from an in-memory copy loaded at open, so they never wait for the disk; this
// process owns the file while it is open. A write updates the copy at once and reaches the
// disk in a commit: right away, or, while writes are deferred (the game's frame loop), in
// one transaction for all of a frame's writes at the frame's end (flush). A write is
// acknowledged once its commit returned: it then survives a crash or a power loss.
//
// Nothing fails silently: a commit that does not reach the disk keeps its writes pending
// (and readable), is retried by the next flush, and sets problem() to a notice for the
// player. A file the game may not write is read (the player's progress shows) and the
// session's changes are kept in memory. A damaged file is moved aside, never deleted, and
// the store starts empty; if no file can be opened at all the store runs in memory. Each
// such event logs one line to the sink. Use from one thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zr {

class SettingsStore {
 public:
  using LogSink = std::function<void(std::string_view)>;

  // An unset sink logs to stderr.
  explicit SettingsStore(LogSink sink = {});
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  void set_log_sink(LogSink sink);

  // Opens (creating parent folders and the file) the store at path, closing any open one.
  // Returns true when backed by the file (read-only counts: see read_only()), false when it
  // fell back to memory. vfs names an SQLite VFS (tests); empty is the default one.
  bool open(const std::filesystem::path& path, const std::string& vfs = {});
  // An empty store that lives only as long as this object.
  void open_in_memory();
  // Commits pending writes (one last try), then closes.
  void close();

  bool is_open() const { return open_; }
  bool in_memory() const { return open_ && path_.empty(); }
  // Backed by a file the game may read but not write: changes stay in memory.
  bool read_only() const { return read_only_; }
  // The file backing the store; empty when in memory or closed.
  const std::filesystem::path& path() const { return path_; }

  // 0 when the key was never written.
  std::int32_t read_int(std::string_view key) const;
  // The stored value, or fallback when the key was never written (or holds a bad value).
  std::int32_t read_int(std::string_view key, std::int32_t fallback) const;
  bool has_key(std::string_view key) const;

  // Stores a value. Returns true once it is committed; while writes are deferred, true
  // means only that it waits for the next flush. False (and the value kept in memory,
  // pending) when the commit failed. A write to a closed store opens an in-memory one.
  bool write_int(std::string_view key, std::int32_t value);

  // While on, write_int only stages values and flush() commits them together.
  void defer_writes(bool on) { defer_ = on; }
  bool deferring_writes() const { return defer_; }
  // Commits every pending write in one transaction; true when nothing is left pending.
  bool flush();
  // flush(), but after a failure not again until retry_seconds have passed (keeps a
  // failing disk from being asked every frame).
  bool flush_when_due(double retry_seconds = 1.0);
  bool has_pending() const { return !pending_.empty(); }

  // A line for the player when progress is not being saved, empty when all is well.
  const std::string& problem() const { return problem_; }

 private:
  enum class Outcome { ok, damaged, failed, read_only };
  Outcome try_open_file(const std::filesystem::path& path, std::string& error);
  Outcome open_read_only(const std::filesystem::path& path, std::string& error);
  Outcome check_file(std::string& reason);
  bool prepare_schema(std::string& error);
  bool prepare_statements(std::string& error);
  bool load_values(std::string& error);
  void move_aside(const std::filesystem::path& path, const std::string& reason);
  bool commit_pending();
  void set_problem(std::string problem);
  void log(const std::string& line) const;
  void finalize();
  void close_db();

  LogSink sink_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::filesystem::path path_;
  std::string vfs_;
  bool open_ = false;
  bool read_only_ = false;
  bool defer_ = false;
  std::map<std::string, std::int32_t, std::less<>> values_;
  std::map<std::string, std::int32_t, std::less<>> pending_;
  std::string problem_;
  double last_failure_ = -1;  // steady seconds of the last failed commit; -1: none
};

}  // namespace zr

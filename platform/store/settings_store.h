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
//
// The journal (the -wal file beside it) must belong to the file: each file holds an
// identity made when it was created and a count every commit raises, so a journal left
// beside it by another settings file is found before it is replayed, moved aside like a
// damaged file, and the store starts from the file itself (logged, and a notice for the
// player). A file that cannot be written at open (a full disk) is read, the session's
// changes wait in memory, and each retry tries to open it for writing again; until one
// succeeds, writes report failure.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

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
  // A one-off line for the player about something done at open (a foreign journal set
  // aside); empty when there is none. Taking it clears it.
  std::string take_notice() { return std::exchange(notice_, {}); }

  // For a platform that keeps the file somewhere slower as well (the web build copies it to
  // the browser's storage): committed runs after each commit that reached the file, and
  // while ready returns false, flush() holds the next commit back (the writes stay pending,
  // nothing counts as failed) so that one commit's copy is done before the next one starts;
  // the platform calls flush() when the copy is done. A write held back that way returns
  // true. stored says whether every commit so far has reached that slower place.
  void set_commit_hooks(std::function<bool()> ready, std::function<void()> committed, std::function<bool()> stored) {
    commit_ready_ = std::move(ready);
    committed_ = std::move(committed);
    stored_ = std::move(stored);
  }
  // Nothing pending, and every commit where the platform keeps it (natively: on disk).
  bool all_stored() const { return pending_.empty() && (!stored_ || stored_()); }
  // Writes pending only because the platform's copy of the last commit is not done: they
  // are committed when it is (not a failure).
  bool held_for_copy() const { return !pending_.empty() && commit_ready_ && !commit_ready_(); }

 private:
  enum class Outcome { ok, damaged, failed, read_only };
  Outcome try_open_file(const std::filesystem::path& path, std::string& error, bool allow_read_only = true);
  Outcome open_read_only(const std::filesystem::path& path, std::string& error);
  Outcome check_file(std::string& reason);
  void set_aside_foreign_journal(const std::filesystem::path& path);
  bool reopen_for_writing();
  bool prepare_schema(std::string& error);
  bool make_identity();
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
  sqlite3_stmt* bump_ = nullptr;  // raises the file's commit count
  std::filesystem::path path_;
  std::string vfs_;
  bool open_ = false;
  bool read_only_ = false;
  bool defer_ = false;
  // The file the store should be backed by while it cannot write it (a full disk or an
  // error at open): each retry tries to open it for writing. Empty when not retrying.
  std::filesystem::path retry_path_;
  bool immutable_only_ = false;   // a foreign journal could not be moved: read the file alone
  std::map<std::string, std::int32_t, std::less<>> values_;
  std::map<std::string, std::int32_t, std::less<>> pending_;
  std::string problem_;
  std::string notice_;
  double last_failure_ = -1;  // steady seconds of the last failed commit; -1: none
  std::function<bool()> commit_ready_;
  std::function<void()> committed_;
  std::function<bool()> stored_;
};

}  // namespace zr

#pragma once
// The persistent settings store: 32-bit signed integers under case-sensitive string keys,
// kept in one SQLite file. Every read asks the database and every write is committed
// (WAL, synchronous=FULL) before it returns, so a write that returned survives a crash.
// A damaged file is moved aside, never deleted, and the store starts empty; if no file can
// be opened at all the store runs in memory so the game still runs. Each such event logs
// one line to the sink. Use from one thread.
#include <cstdint>
#include <filesystem>
#include <functional>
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
  // Returns true when backed by the file, false when it fell back to memory.
  bool open(const std::filesystem::path& path);
  // An empty store that lives only as long as this object.
  void open_in_memory();
  void close();

  bool is_open() const { return db_ != nullptr; }
  bool in_memory() const { return db_ != nullptr && path_.empty(); }
  // The file backing the store; empty when in memory or closed.
  const std::filesystem::path& path() const { return path_; }

  // 0 when the key was never written.
  std::int32_t read_int(std::string_view key) const;
  // The stored value, or fallback when the key was never written (or cannot be read).
  std::int32_t read_int(std::string_view key, std::int32_t fallback) const;
  bool has_key(std::string_view key) const;
  // True once the value is committed; false (and a log line) when it could not be.
  // Reads of a closed store give the fallback; a write to one opens an in-memory store.
  bool write_int(std::string_view key, std::int32_t value);

 private:
  enum class Outcome { ok, damaged, failed };
  Outcome try_open_file(const std::filesystem::path& path, std::string& error);
  Outcome check_file(std::string& reason);
  bool open_memory_db(std::string& error);
  bool prepare_schema(std::string& error);
  bool prepare_statements(std::string& error);
  void move_aside(const std::filesystem::path& path, const std::string& reason);
  void log(const std::string& line) const;
  void finalize();

  LogSink sink_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* exists_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::filesystem::path path_;
};

}  // namespace zr

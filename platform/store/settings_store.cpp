// The settings store: values read and written, and the commits that put them on disk.
// Opening and checking the file: settings_store_file.cpp.
#include "platform/store/settings_store.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>

#include "platform/core/text.h"
#include "platform/store/settings_store_sql.h"

namespace zr {
namespace {

using store_sql::exec;
using store_sql::kDiskFullNotice;
using store_sql::kWriteErrorNotice;

// Binds a key as text. An empty string_view may carry a null pointer, which SQLite would
// bind as NULL rather than as the empty string.
int bind_key(sqlite3_stmt* st, std::string_view key) {
  if (key.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
  const char* data = key.data() != nullptr ? key.data() : "";
  return sqlite3_bind_text(st, 1, data, static_cast<int>(key.size()), SQLITE_STATIC);
}

// Leaves a shared statement ready for its next use, whatever path the caller takes.
struct StatementReset {
  sqlite3_stmt* st;
  ~StatementReset() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace


SettingsStore::SettingsStore(LogSink sink) : sink_(std::move(sink)) {}

SettingsStore::~SettingsStore() { close(); }

void SettingsStore::set_log_sink(LogSink sink) { sink_ = std::move(sink); }

void SettingsStore::log(const std::string& line) const {
  if (sink_) {
    sink_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void SettingsStore::finalize() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(bump_);
  upsert_ = nullptr;
  bump_ = nullptr;
}

void SettingsStore::close_db() {
  finalize();
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

void SettingsStore::close() {
  if (open_ && !pending_.empty() && !commit_pending())
    log("settings: " + std::to_string(pending_.size()) + " change(s) of this session could not be saved");
  close_db();
  path_.clear();
  open_ = false;
  read_only_ = false;
  values_.clear();
  pending_.clear();
  problem_.clear();
  notice_.clear();
  retry_path_.clear();
  immutable_only_ = false;
  last_failure_ = -1;
}
std::int32_t SettingsStore::read_int(std::string_view key) const { return read_int(key, 0); }

std::int32_t SettingsStore::read_int(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() ? it->second : fallback;
}

bool SettingsStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SettingsStore::write_int(std::string_view key, std::int32_t value) {
  if (!open_) {
    log("settings: written before the store was opened; settings are kept in memory for this session");
    open_in_memory();
  }
  const auto it = values_.find(key);
  const bool known = it != values_.end();
  // Rewriting what the disk already holds costs a sync for nothing.
  if (known && it->second == value && pending_.find(key) == pending_.end()) return true;
  if (known) it->second = value;
  else values_.emplace(std::string(key), value);
  pending_[std::string(key)] = value;
  if (defer_) return true;
  // Held back while the platform copies the last commit; it flushes when the copy is done.
  if (commit_ready_ && !commit_ready_()) return true;
  return flush();
}

bool SettingsStore::flush() {
  if (pending_.empty()) return true;
  if (commit_ready_ && !commit_ready_()) return false;
  if (commit_pending()) return true;
  last_failure_ = steady_seconds();
  return false;
}

bool SettingsStore::flush_when_due(double retry_seconds) {
  if (pending_.empty()) return true;
  if (last_failure_ >= 0 && steady_seconds() - last_failure_ < retry_seconds) return false;
  return flush();
}

bool SettingsStore::commit_pending() {
  if (pending_.empty()) return true;
  if ((read_only_ || db_ == nullptr) && !retry_path_.empty() && !reopen_for_writing()) return false;
  if (read_only_) return false;
  if (db_ == nullptr) {  // in memory: the copy is all there is
    pending_.clear();
    return true;
  }
  int rc = exec(db_, "BEGIN IMMEDIATE");
  // Every commit raises the count, so the journal holds the identity row in each of them.
  if (rc == SQLITE_OK) {
    StatementReset reset{bump_};
    rc = sqlite3_step(bump_);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    StatementReset reset{upsert_};
    rc = bind_key(upsert_, it->first);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 2, it->second);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
  if (rc == SQLITE_OK) {
    pending_.clear();
    if (committed_) committed_();
    if (!problem_.empty()) {
      log("settings: saving to " + path_.string() + " works again");
      set_problem({});
    }
    return true;
  }
  const std::string why = sqlite3_errmsg(db_);
  const int primary = sqlite3_extended_errcode(db_) & 0xff;
  if (sqlite3_get_autocommit(db_) == 0) exec(db_, "ROLLBACK");
  const std::string notice = primary == SQLITE_FULL ? kDiskFullNotice : kWriteErrorNotice;
  if (notice != problem_)
    log("settings: cannot save " + std::to_string(pending_.size()) + " value(s) to " + path_.string() + " (" + why +
        "); they are kept in memory and saving is retried");
  set_problem(notice);
  return false;
}

void SettingsStore::set_problem(std::string problem) { problem_ = std::move(problem); }

}  // namespace zr

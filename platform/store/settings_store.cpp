#include "platform/store/settings_store.h"
#include "platform/core/text.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace zr {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so another program's database is not mistaken for settings.
constexpr int kApplicationId = 0x5A525354;  // "ZRST"
constexpr int kSchemaVersion = 1;
// Compared with the stored schema text on open, so keep it byte for byte stable. No CHECK
// on the value: quick_check reports a violated CHECK, and one hand-edited value must not
// get the whole file moved aside; reads validate each value instead.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";

bool is_damage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Keys and reasons go into log lines; keep those lines single and readable.
std::string utc_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Runs a statement that returns nothing of interest.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a single-value query; returns the SQLite result code of the failing step.
int query_int(sqlite3* db, const char* sql, long long& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      out = sqlite3_column_int64(st, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return rc;
}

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
  sqlite3_finalize(select_);
  sqlite3_finalize(exists_);
  sqlite3_finalize(upsert_);
  select_ = exists_ = upsert_ = nullptr;
}

void SettingsStore::close() {
  finalize();
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

bool SettingsStore::open(const fs::path& path) {
  close();
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::string error;
  if (ec) {
    error = "cannot create folder " + path.parent_path().string() + ": " + ec.message();
  } else {
    Outcome outcome = try_open_file(path, error);
    if (outcome == Outcome::ok) return true;
    if (outcome == Outcome::damaged) {
      move_aside(path, error);
      outcome = try_open_file(path, error);
      if (outcome == Outcome::ok) return true;
    }
  }
  log("settings: cannot open " + path.string() + " (" + error +
      "); settings are kept in memory for this session");
  if (!open_memory_db(error)) log("settings: cannot create in-memory settings either (" + error + ")");
  return false;
}

void SettingsStore::open_in_memory() {
  close();
  std::string error;
  if (!open_memory_db(error)) log("settings: cannot create in-memory settings (" + error + ")");
}

bool SettingsStore::open_memory_db(std::string& error) {
  close();
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      !prepare_schema(error) || !prepare_statements(error)) {
    if (error.empty() && db_ != nullptr) error = sqlite3_errmsg(db_);
    close();
    return false;
  }
  return true;
}

SettingsStore::Outcome SettingsStore::try_open_file(const fs::path& path, std::string& error) {
  close();
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    close();
    return is_damage(rc) ? Outcome::damaged : Outcome::failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another instance of the game may hold a write lock for a moment.
  sqlite3_busy_timeout(db_, 2000);
  // SQLite quietly opens a file it may not write read-only; saving would then fail later.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    error = "the file is read-only";
    close();
    return Outcome::failed;
  }
  Outcome outcome = check_file(error);
  if (outcome == Outcome::ok && !(prepare_schema(error) && prepare_statements(error))) outcome = Outcome::failed;
  if (outcome != Outcome::ok) {
    close();
    return outcome;
  }
  path_ = path;
  return Outcome::ok;
}

SettingsStore::Outcome SettingsStore::check_file(std::string& reason) {
  // quick_check reads every page, so a bad header, a truncated file or garbage shows here.
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
  std::string first_problem;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      std::string_view row = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      if (row != "ok" && first_problem.empty()) first_problem = row;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) reason = sqlite3_errmsg(db_);
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return is_damage(rc) ? Outcome::damaged : Outcome::failed;
  if (!first_problem.empty()) {
    reason = "integrity check failed: " + first_problem;
    return Outcome::damaged;
  }

  long long app_id = 0, version = 0, tables = 0;
  if ((rc = query_int(db_, "PRAGMA application_id", app_id)) != SQLITE_OK ||
      (rc = query_int(db_, "PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = query_int(db_, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK) {
    reason = sqlite3_errmsg(db_);
    return is_damage(rc) ? Outcome::damaged : Outcome::failed;
  }
  if (tables == 0 && (app_id == 0 || app_id == kApplicationId)) return Outcome::ok;  // new file
  if (app_id != kApplicationId) {
    reason = "not a settings database";
    return Outcome::damaged;
  }
  if (version > kSchemaVersion) {
    reason = "written by a newer version of the game (schema " + std::to_string(version) + ")";
    return Outcome::damaged;
  }
  rc = sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", -1,
                          &st, nullptr);
  std::string sql;
  if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    if (text != nullptr) sql = reinterpret_cast<const char*>(text);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) reason = sqlite3_errmsg(db_);
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return is_damage(rc) ? Outcome::damaged : Outcome::failed;
  if (sql != kCreateTable) {
    reason = sql.empty() ? "the settings table is missing" : "the settings table has an unexpected layout";
    return Outcome::damaged;
  }
  return Outcome::ok;
}

bool SettingsStore::prepare_schema(std::string& error) {
  // WAL with a full sync on every commit: a write that returned is on disk, and a crash at
  // any moment leaves the last committed state. Should WAL be unavailable (some file
  // systems), the rollback journal with synchronous=FULL is just as safe, only slower.
  exec(db_, "PRAGMA journal_mode=WAL");
  if (exec(db_, "PRAGMA synchronous=FULL") != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  std::string create = std::string("BEGIN IMMEDIATE;"
                                   "PRAGMA application_id=") + std::to_string(kApplicationId) +
                       ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
  long long existing = 0;
  // Re-checked inside the write lock: another instance may have just created it.
  if (exec(db_, create.c_str()) != SQLITE_OK ||
      query_int(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", existing) !=
          SQLITE_OK ||
      (existing == 0 && exec(db_, kCreateTable) != SQLITE_OK) || exec(db_, "COMMIT") != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    exec(db_, "ROLLBACK");
    return false;
  }
  return true;
}

bool SettingsStore::prepare_statements(std::string& error) {
  auto prepare = [&](const char* sql, sqlite3_stmt*& st) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) == SQLITE_OK;
  };
  if (!prepare("SELECT value FROM settings WHERE key = ?1", select_) ||
      !prepare("SELECT 1 FROM settings WHERE key = ?1", exists_) ||
      !prepare("INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", upsert_)) {
    error = sqlite3_errmsg(db_);
    finalize();
    return false;
  }
  return true;
}

void SettingsStore::move_aside(const fs::path& path, const std::string& reason) {
  close();
  std::string base = path.string() + ".corrupt-" + utc_stamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    log("settings: " + path.string() + " is damaged (" + reason + ") and could not be moved aside (" + ec.message() +
        ")");
    return;
  }
  // The journal files belong to the damaged file; left behind they would be replayed into
  // the new one. Under the matching names SQLite still pairs them with the moved file.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = path.string() + suffix;
    std::error_code side_ec;
    if (fs::exists(side, side_ec)) fs::rename(side, target + suffix, side_ec);
  }
  log("settings: " + path.string() + " is damaged (" + reason + "); moved it to " + target +
      " and started with empty settings");
}

std::int32_t SettingsStore::read_int(std::string_view key) const { return read_int(key, 0); }

std::int32_t SettingsStore::read_int(std::string_view key, std::int32_t fallback) const {
  if (db_ == nullptr) return fallback;
  StatementReset reset{select_};
  int rc = bind_key(select_, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select_);
  if (rc == SQLITE_DONE) return fallback;
  if (rc != SQLITE_ROW) {
    log("settings: cannot read " + printable(key) + " (" + sqlite3_errmsg(db_) + "); using the default");
    return fallback;
  }
  // Only write_int fills the table, but the file can be edited by hand.
  // The type is asked first: fetching the value as an integer would convert it.
  const bool is_integer = sqlite3_column_type(select_, 0) == SQLITE_INTEGER;
  const long long v = is_integer ? sqlite3_column_int64(select_, 0) : 0;
  if (!is_integer || v < INT32_MIN || v > INT32_MAX) {
    log("settings: " + printable(key) + " holds a value that is not a 32-bit integer; using the default");
    return fallback;
  }
  return static_cast<std::int32_t>(v);
}

bool SettingsStore::has_key(std::string_view key) const {
  if (db_ == nullptr) return false;
  StatementReset reset{exists_};
  int rc = bind_key(exists_, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(exists_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) log("settings: cannot look up " + printable(key) + " (" + sqlite3_errmsg(db_) + ")");
  return false;
}

bool SettingsStore::write_int(std::string_view key, std::int32_t value) {
  if (db_ == nullptr) {
    log("settings: written before the store was opened; settings are kept in memory for this session");
    open_in_memory();
    if (db_ == nullptr) return false;
  }
  StatementReset reset{upsert_};
  int rc = bind_key(upsert_, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 2, value);
  if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
  if (rc != SQLITE_DONE) {
    log("settings: cannot save " + printable(key) + " (" + sqlite3_errmsg(db_) + ")");
    return false;
  }
  return true;
}

}  // namespace zr

// The settings store's file: opening it (read-write, else read-only, else in memory),
// checking that it is ours and sound, moving a damaged one aside, and setting aside a
// journal that belongs to another file. Reading and writing values: settings_store.cpp.
#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <random>
#include <system_error>
#include <vector>

#include "platform/core/text.h"
#include "platform/store/settings_store.h"
#include "platform/store/settings_store_sql.h"

namespace zr {
namespace {

namespace fs = std::filesystem;
using store_sql::exec;
using store_sql::kDiskFullNotice;
using store_sql::kWriteErrorNotice;

// Marks the file as ours, so another program's database is not mistaken for settings.
constexpr int kApplicationId = 0x5A525354;  // "ZRST"
constexpr int kSchemaVersion = 1;
// Compared with the stored schema text on open, so keep it byte for byte stable. No CHECK
// on the value: quick_check reports a violated CHECK, and one hand-edited value must not
// get the whole file moved aside; reads validate each value instead.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";

// Each file's identity, made when the file is, and a count each commit raises: a journal
// replayed over the file must keep both (see set_aside_foreign_journal). Older files
// without the table get one when next opened for writing.
constexpr const char* kCreateStoreTable = "CREATE TABLE store(id INTEGER NOT NULL, commits INTEGER NOT NULL)";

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

// A path as an SQLite URI ("file:...") so query parameters can be added.
std::string file_uri(const fs::path& path) {
  std::string out = "file:";
  for (unsigned char c : path.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// What one connection sees of a store: its identity and commit count (when it has them)
// and every row as text.
struct Snapshot {
  int rc = SQLITE_OK;  // of the first failing step
  bool has_identity = false;
  long long id = 0, commits = 0;
  std::vector<std::string> rows;
};

Snapshot read_snapshot(const std::string& uri, const char* vfs) {
  Snapshot out;
  sqlite3* db = nullptr;
  out.rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
  sqlite3_stmt* st = nullptr;
  if (out.rc == SQLITE_OK) out.rc = sqlite3_prepare_v2(db, "SELECT key || '=' || quote(value) FROM settings ORDER BY key", -1, &st, nullptr);
  while (out.rc == SQLITE_OK) {
    const int step = sqlite3_step(st);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) {
      out.rc = step;
      break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    out.rows.emplace_back(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  }
  sqlite3_finalize(st);
  st = nullptr;
  if (out.rc == SQLITE_OK && sqlite3_prepare_v2(db, "SELECT id, commits FROM store", -1, &st, nullptr) == SQLITE_OK) {
    const int step = sqlite3_step(st);
    if (step == SQLITE_ROW) {
      out.has_identity = true;
      out.id = sqlite3_column_int64(st, 0);
      out.commits = sqlite3_column_int64(st, 1);
    } else if (step != SQLITE_DONE) {
      out.rc = step;
    }
  }
  sqlite3_finalize(st);
  if (out.rc != SQLITE_OK && db != nullptr) out.rc = sqlite3_extended_errcode(db);
  sqlite3_close(db);
  return out;
}

long long new_store_id() {
  std::random_device rd;
  const long long id = (static_cast<long long>(rd()) << 31) ^ static_cast<long long>(rd());
  return id != 0 ? id : 1;
}

// The file cannot be written, though it may well be read.
bool is_no_write(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
         primary == SQLITE_AUTH;
}

constexpr const char* kReadOnlyNotice = "Progress can't be saved: the settings file is read-only";
constexpr const char* kForeignJournalNotice = "Unsaved changes that belonged to another settings file were set aside";

}  // namespace

bool SettingsStore::open(const fs::path& path, const std::string& vfs) {
  close();
  vfs_ = vfs;
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::string error;
  // A folder that exists but cannot be written to is still worth reading from.
  std::error_code exists_ec;
  if (ec && !fs::exists(path, exists_ec)) {
    error = "cannot create folder " + path.parent_path().string() + ": " + ec.message();
  } else {
    set_aside_foreign_journal(path);
    Outcome outcome = try_open_file(path, error);
    if (outcome == Outcome::ok || outcome == Outcome::read_only) return true;
    if (outcome == Outcome::damaged) {
      move_aside(path, error);
      outcome = try_open_file(path, error);
      if (outcome == Outcome::ok || outcome == Outcome::read_only) return true;
    }
    // There but not to be written now (a full disk, an I/O error): the player's progress
    // is read from it, and saving is retried.
    std::error_code exists_now;
    if (outcome == Outcome::failed && fs::exists(path, exists_now)) {
      const std::string notice = error.find("full") != std::string::npos ? kDiskFullNotice : kWriteErrorNotice;
      if (open_read_only(path, error) == Outcome::read_only) {
        retry_path_ = path;
        set_problem(notice);
        return true;
      }
    }
  }
  log("settings: cannot open " + path.string() + " (" + error +
      "); settings are kept in memory for this session");
  open_in_memory();
  retry_path_ = path;
  set_problem(kWriteErrorNotice);
  return false;
}

void SettingsStore::open_in_memory() {
  close();
  open_ = true;
}

SettingsStore::Outcome SettingsStore::try_open_file(const fs::path& path, std::string& error, bool allow_read_only) {
  close_db();
  values_.clear();
  const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
  if (rc != SQLITE_OK) {
    error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    close_db();
    if (is_damage(rc)) return Outcome::damaged;
    std::error_code ec;
    if (allow_read_only && is_no_write(rc) && fs::exists(path, ec)) return open_read_only(path, error);
    return Outcome::failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another instance of the game may hold a write lock for a moment.
  sqlite3_busy_timeout(db_, 2000);
  // SQLite quietly opens a file it may not write read-only.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    close_db();
    return allow_read_only ? open_read_only(path, error) : Outcome::failed;
  }
  Outcome outcome = check_file(error);
  if (outcome == Outcome::ok && !(prepare_schema(error) && prepare_statements(error) && load_values(error)))
    outcome = Outcome::failed;
  // A file that may be written in a folder that may not (no room for the journal).
  if (outcome == Outcome::failed && is_no_write(sqlite3_extended_errcode(db_))) outcome = Outcome::read_only;
  if (outcome == Outcome::read_only) {
    close_db();
    return allow_read_only ? open_read_only(path, error) : Outcome::failed;
  }
  if (outcome != Outcome::ok) {
    close_db();
    return outcome;
  }
  path_ = path;
  open_ = true;
  return Outcome::ok;
}

SettingsStore::Outcome SettingsStore::open_read_only(const fs::path& path, std::string& error) {
  const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
  std::string why_not_writable = error.empty() ? "the file is read-only" : error;
  Outcome outcome = Outcome::failed;
  // A plain read-only open first: it sees what a crash left in the write-ahead log. Where
  // even that needs a file the folder cannot take, read the file as it stands.
  for (const bool immutable : {false, true}) {
    if (!immutable && immutable_only_) continue;
    close_db();
    values_.clear();
    const std::string uri = file_uri(path) + (immutable ? "?immutable=1" : "");
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
    if (rc != SQLITE_OK) {
      error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      continue;
    }
    sqlite3_extended_result_codes(db_, 1);
    outcome = check_file(error);
    if (outcome == Outcome::ok && !load_values(error)) outcome = Outcome::failed;
    if (outcome == Outcome::ok) break;
    if (outcome == Outcome::damaged) {
      // Cannot be moved aside either: there is nothing of the player's to read.
      close_db();
      return Outcome::failed;
    }
  }
  close_db();
  if (outcome != Outcome::ok) return Outcome::failed;
  path_ = path;
  open_ = true;
  read_only_ = true;
  log("settings: " + path.string() + " cannot be written (" + why_not_writable +
      "); progress is read from it and this session's changes are kept in memory");
  set_problem(kReadOnlyNotice);
  return Outcome::read_only;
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

bool SettingsStore::make_identity() {
  long long tables = 0, rows = 0;
  if (query_int(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'store'", tables) != SQLITE_OK)
    return false;
  if (tables == 0 && exec(db_, kCreateStoreTable) != SQLITE_OK) return false;
  if (query_int(db_, "SELECT count(*) FROM store", rows) != SQLITE_OK) return false;
  if (rows == 1) return true;
  const std::string insert =
      "DELETE FROM store; INSERT INTO store(id, commits) VALUES(" + std::to_string(new_store_id()) + ", 0)";
  return exec(db_, insert.c_str()) == SQLITE_OK;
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
      (existing == 0 && exec(db_, kCreateTable) != SQLITE_OK) || !make_identity() || exec(db_, "COMMIT") != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    exec(db_, "ROLLBACK");
    return false;
  }
  return true;
}

bool SettingsStore::prepare_statements(std::string& error) {
  if (sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1,
                         SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, "UPDATE store SET commits = commits + 1", -1, SQLITE_PREPARE_PERSISTENT, &bump_,
                         nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    finalize();
    return false;
  }
  return true;
}

bool SettingsStore::load_values(std::string& error) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const std::string key(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
      // Only this store fills the table, but the file can be edited by hand. The type is
      // asked first: fetching the value as an integer would convert it.
      const bool is_integer = sqlite3_column_type(st, 1) == SQLITE_INTEGER;
      const long long v = is_integer ? sqlite3_column_int64(st, 1) : 0;
      if (!is_integer || v < INT32_MIN || v > INT32_MAX) {
        log("settings: " + printable(key) + " holds a value that is not a 32-bit integer; using the default");
        continue;
      }
      values_[key] = static_cast<std::int32_t>(v);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
  sqlite3_finalize(st);
  return rc == SQLITE_OK;
}

void SettingsStore::move_aside(const fs::path& path, const std::string& reason) {
  close_db();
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

void SettingsStore::set_aside_foreign_journal(const fs::path& path) {
  immutable_only_ = false;
  const fs::path wal = path.string() + "-wal";
  std::error_code ec;
  if (!fs::exists(path, ec) || fs::file_size(wal, ec) == 0 || ec) return;
  const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
  // The file alone, then the file as its journal would leave it (both read-only: a
  // connection that may write would copy the journal into the file on close).
  const Snapshot alone = read_snapshot(file_uri(path) + "?immutable=1", vfs);
  if (alone.rc != SQLITE_OK) return;  // a damaged file: the checks at open deal with it
  const Snapshot replayed = read_snapshot(file_uri(path) + "?mode=ro", vfs);
  std::string why;
  if (replayed.rc != SQLITE_OK) {
    // Only damage is the journal's doing; a disk that cannot map the index says nothing.
    if (!is_damage(replayed.rc)) return;
    why = "replaying it damages the file";
  } else if (!alone.has_identity) {
    return;  // a file from before identities: nothing to compare with
  } else if (!replayed.has_identity || replayed.id != alone.id) {
    why = "it was written for another settings file";
  } else if (replayed.commits == alone.commits && replayed.rows != alone.rows) {
    why = "it holds changes this file's commits never made";
  } else {
    return;  // this file's own commits (or ones already in the file)
  }
  std::string base = path.string() + ".foreign-" + utc_stamp();
  std::string target = base;
  for (int n = 2; fs::exists(target + "-wal", ec) || fs::exists(target + "-shm", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(wal, target + "-wal", ec);
  if (ec) {
    immutable_only_ = true;
    log("settings: the journal " + wal.string() + " does not belong to " + path.string() + " (" + why +
        ") and could not be moved aside (" + ec.message() + "); reading the file without it");
    notice_ = kForeignJournalNotice;
    return;
  }
  std::error_code shm_ec;
  const fs::path shm = path.string() + "-shm";
  if (fs::exists(shm, shm_ec)) fs::rename(shm, target + "-shm", shm_ec);
  log("settings: the journal " + wal.string() + " does not belong to " + path.string() + " (" + why +
      "); moved it to " + target + "-wal and started from the file");
  notice_ = kForeignJournalNotice;
}

bool SettingsStore::reopen_for_writing() {
  const fs::path path = retry_path_;
  auto session = std::move(pending_);
  auto before = values_;
  const fs::path before_path = path_;
  std::string error;
  immutable_only_ = false;
  if (try_open_file(path, error, /*allow_read_only=*/false) != Outcome::ok) {
    // Still not writable: everything stays as it was.
    close_db();
    values_ = std::move(before);
    pending_ = std::move(session);
    path_ = before_path;
    open_ = true;
    return false;
  }
  // The file as it is now, with this session's changes over it.
  for (const auto& [k, v] : session) values_[k] = v;
  pending_ = std::move(session);
  read_only_ = false;
  retry_path_.clear();
  log("settings: " + path.string() + " can be written again; saving this session's changes");
  return true;
}

}  // namespace zr

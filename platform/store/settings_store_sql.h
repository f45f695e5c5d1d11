#pragma once
// What the settings store's two files share: settings_store.cpp reads and writes values,
// settings_store_file.cpp opens, checks and sets aside the file. Not for use elsewhere.
#include <sqlite3.h>

namespace zr::store_sql {

// Runs a statement that returns nothing of interest.
inline int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// What the player is told when progress cannot be kept.
inline constexpr const char* kDiskFullNotice = "Progress can't be saved: the disk is full";
inline constexpr const char* kWriteErrorNotice = "Progress can't be saved: the settings file can't be written";

}  // namespace zr::store_sql

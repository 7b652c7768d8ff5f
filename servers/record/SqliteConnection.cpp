/*
 * Opens a SQLite database file and turns failed SQLite calls into StoreErrors that carry SQLite's
 * own message.
 */
#include "servers/record/SqliteConnection.h"

#include "servers/record/RecordStore.h"

namespace record {

namespace {

constexpr int kBusyTimeoutMs = 5000;

}  // namespace

void ThrowSqliteError(sqlite3* db, std::string_view what) {
  throw StoreError("sqlite: " + std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

SqliteConnection::SqliteConnection(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle, which holds the message and has to be closed here,
    // since no destructor runs when a constructor throws. The text is copied first because closing
    // frees it.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError("sqlite: cannot open " + path + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another connection's lock is waited out this long before a call fails as busy.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

void SqliteConnection::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ThrowSqliteError(db_, "exec");
}

}  // namespace record

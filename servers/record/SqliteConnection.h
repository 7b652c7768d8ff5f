#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace record {

// Throws StoreError with SQLite's own message for the last call on `db`.
[[noreturn]] void ThrowSqliteError(sqlite3* db, std::string_view what);

// One open database file. Each connection is used by one thread at a time, so SQLite's own
// locking of a connection is left out.
class SqliteConnection {
 public:
  explicit SqliteConnection(const std::string& path);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  ~SqliteConnection();

  void Exec(const char* sql);

  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace record

#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace record {

// A statement prepared once and run many times on its connection.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const char* sql);
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  // Binds and runs up to the first row; the cursor resets the statement when it goes, which also
  // drops the bindings' borrowed text.
  class Cursor {
   public:
    explicit Cursor(SqliteStatement& statement) : statement_(statement) {}
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    ~Cursor();

    Cursor& Bind(int index, std::string_view text);
    Cursor& Bind(int index, std::int64_t value);
    // True for a row, false once done.
    bool Step();
    void Finish();
    std::int64_t Integer(int column) const;
    std::string Text(int column) const;

   private:
    void Check(int rc);

    SqliteStatement& statement_;
  };

  Cursor Run() { return Cursor(*this); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace record

/*
 * Wraps a prepared SQLite statement whose runs go through a Cursor: bind the parameters, step
 * through the rows, then let the cursor's destructor make the statement ready for the next run.
 * All cursors of a statement share its one sqlite3_stmt, so only one may be alive at a time.
 */
#include "servers/record/SqliteStatement.h"

#include "servers/record/SqliteConnection.h"

namespace record {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
    ThrowSqliteError(db, "prepare");
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::Cursor::~Cursor() {
  sqlite3_reset(statement_.stmt_);
  sqlite3_clear_bindings(statement_.stmt_);
}

SqliteStatement::Cursor& SqliteStatement::Cursor::Bind(int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so the caller's text must outlive
  // the cursor's last Step().
  Check(sqlite3_bind_text(statement_.stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
  return *this;
}

SqliteStatement::Cursor& SqliteStatement::Cursor::Bind(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(statement_.stmt_, index, value));
  return *this;
}

bool SqliteStatement::Cursor::Step() {
  const int rc = sqlite3_step(statement_.stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  ThrowSqliteError(statement_.db_, "step");
}

// Runs the statement to its end and drops any rows left; errors from those steps still throw.
void SqliteStatement::Cursor::Finish() {
  while (Step()) {
  }
}

std::int64_t SqliteStatement::Cursor::Integer(int column) const { return sqlite3_column_int64(statement_.stmt_, column); }

std::string SqliteStatement::Cursor::Text(int column) const {
  const auto* bytes = sqlite3_column_text(statement_.stmt_, column);
  // The size is asked for after the text, since fetching the text may convert the value and change
  // its length. A NULL column comes back as an empty string.
  const int size = sqlite3_column_bytes(statement_.stmt_, column);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

void SqliteStatement::Cursor::Check(int rc) {
  if (rc != SQLITE_OK) ThrowSqliteError(statement_.db_, "bind");
}

}  // namespace record

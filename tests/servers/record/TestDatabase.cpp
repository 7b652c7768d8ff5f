/*
 * Turns a backend choice into a database location string: fixed text for memory, a file in the
 * object's own temporary folder for SQLite, a schema's URL for PostgreSQL, or nothing without a
 * base URL.
 */
#include "tests/servers/record/TestDatabase.h"

namespace record::test {

std::string BackendName(Backend backend) {
  switch (backend) {
    case Backend::Memory: return "Memory";
    case Backend::Sqlite: return "SQLite";
    case Backend::Postgres: return "PostgreSQL";
  }
  return "?";
}

TestDatabase::TestDatabase(Backend backend) {
  if (backend == Backend::Memory) {
    location_ = "memory:";
    return;
  }
  if (backend == Backend::Sqlite) {
    location_ = "sqlite:" + (dir_.path() / "records.db").string();
    return;
  }
  if (const auto base = PostgresBaseUrl()) {
    schema_.emplace(*base);
    location_ = schema_->url();
  }
}

}  // namespace record::test

#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "tests/servers/record/PostgresSchema.h"
#include "tests/support/TempFolder.h"

namespace record::test {

enum class Backend { Memory, Sqlite, Postgres };
std::string BackendName(Backend backend);
// Names the parameter in test listings instead of its bytes.
inline void PrintTo(Backend backend, std::ostream* out) { *out << BackendName(backend); }

// A fresh database of the given kind, as a --db location. Empty when the backend is not
// available here (PostgreSQL without ARCHERY_TEST_POSTGRES); the caller skips then.
class TestDatabase {
 public:
  explicit TestDatabase(Backend backend);
  bool available() const { return !location_.empty(); }
  const std::string& location() const { return location_; }

 private:
  testsupport::TempFolder dir_;
  std::optional<PostgresSchema> schema_;
  std::string location_;
};

}  // namespace record::test

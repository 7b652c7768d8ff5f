#pragma once

#include <optional>
#include <string>

namespace record::test {

// ARCHERY_TEST_POSTGRES, when it is set.
std::optional<std::string> PostgresBaseUrl();

// A schema of its own on the test database, dropped afterwards, so tests can run side by side.
class PostgresSchema {
 public:
  explicit PostgresSchema(const std::string& baseUrl);
  PostgresSchema(const PostgresSchema&) = delete;
  PostgresSchema& operator=(const PostgresSchema&) = delete;
  ~PostgresSchema();
  // The base URL with the schema as the search path.
  const std::string& url() const { return url_; }

 private:
  std::string baseUrl_;
  std::string schema_;
  std::string url_;
};

}  // namespace record::test

/*
 * Gives a test its own schema on a shared PostgreSQL server. The constructor creates a uniquely
 * named schema and builds a URL whose search path points to it, so unqualified table names land
 * there; the destructor drops it with its contents.
 */
#include "tests/servers/record/PostgresSchema.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>

namespace record::test {

namespace {

// Unique within this machine for the life of the process: tests run side by side on one server.
std::string UniqueName(std::string_view prefix) {
  static std::atomic<unsigned> counter{0};
  // Process ids get reused, so a random salt is added; the counter separates names within one
  // process.
  static const unsigned salt = std::random_device{}();
  std::ostringstream out;
  out << prefix << getpid() << "_" << std::hex << salt << "_" << counter.fetch_add(1);
  return out.str();
}

std::string WithSearchPath(const std::string& base, const std::string& schema) {
  // %3D is an encoded "=", since this one belongs to the option's value.
  return base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

void RunSql(const std::string& url, const std::string& sql) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    // Copied first, because PQfinish frees the connection's message.
    const std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach ARCHERY_TEST_POSTGRES: " + message);
  }
  PGresult* result = PQexec(conn, sql.c_str());
  // Only statements that return no rows pass; a SELECT would be reported as failed.
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  const std::string message = PQerrorMessage(conn);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error(sql + ": " + message);
}

}  // namespace

std::optional<std::string> PostgresBaseUrl() {
  const char* url = std::getenv("ARCHERY_TEST_POSTGRES");
  if (!url || !*url) return std::nullopt;
  return std::string(url);
}

PostgresSchema::PostgresSchema(const std::string& baseUrl)
    : baseUrl_(baseUrl), schema_(UniqueName("rec_")), url_(WithSearchPath(baseUrl, schema_)) {
  RunSql(baseUrl_, "CREATE SCHEMA " + schema_);
}

PostgresSchema::~PostgresSchema() {
  try {
    RunSql(baseUrl_, "DROP SCHEMA " + schema_ + " CASCADE");
  } catch (const std::exception& error) {
    // An exception must not leave a destructor, so a failed drop is recorded as a test failure.
    ADD_FAILURE() << error.what();
  }
}

}  // namespace record::test

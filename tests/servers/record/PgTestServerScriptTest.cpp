/*
 * Runs the script that starts and stops a PostgreSQL cluster for tests, then checks through libpq
 * that the cluster answers on loopback only, has the expected database, and is gone after the
 * stop.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <regex>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

std::string QueryOne(const std::string& url, const char* sql) {
  PGconn* conn = PQconnectdb(url.c_str());
  // Returned when connecting fails, which the last check relies on to show that the server is
  // down.
  std::string value = "<no connection>";
  if (PQstatus(conn) == CONNECTION_OK) {
    PGresult* result = PQexec(conn, sql);
    // The text is copied into `value` before PQclear frees the result that owns it.
    value = PQresultStatus(result) == PGRES_TUPLES_OK ? PQgetvalue(result, 0, 0) : PQerrorMessage(conn);
    PQclear(result);
  }
  PQfinish(conn);
  return value;
}

TEST(RecordPgTestServerScript, StartsAPrivateLoopbackClusterAndStopsIt) {
  const testsupport::TempFolder dir;
  const std::string script = PG_TEST_SERVER_SCRIPT;
  const auto started = testsupport::RunProcess({"/bin/bash", script, "start", dir.path().string()}, std::chrono::seconds(120));
  ASSERT_EQ(started.exitCode, 0);

  // Only the URL on stdout, so callers can take it as it is.
  std::smatch match;
  ASSERT_TRUE(std::regex_match(started.out, match, std::regex(R"(postgresql://postgres@127\.0\.0\.1:(\d+)/archery_test\n)")))
      << started.out;
  // Drops the newline that the pattern has just required.
  const std::string url = started.out.substr(0, started.out.size() - 1);
  EXPECT_EQ(QueryOne(url, "SELECT current_setting('listen_addresses')"), "127.0.0.1");
  EXPECT_EQ(QueryOne(url, "SELECT current_database()"), "archery_test");

  EXPECT_EQ(testsupport::RunProcess({"/bin/bash", script, "stop", dir.path().string()}, std::chrono::seconds(60)).exitCode, 0);
  EXPECT_EQ(QueryOne(url, "SELECT 1"), "<no connection>");
}

}  // namespace

#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace record {

struct PreparedStatement {
  const char* name;
  const char* sql;
};

// The rows of one query, freed with it.
class PostgresResult {
 public:
  explicit PostgresResult(PGresult* result) : result_(result) {}
  PostgresResult(const PostgresResult&) = delete;
  PostgresResult& operator=(const PostgresResult&) = delete;
  PostgresResult(PostgresResult&& other) noexcept;
  PostgresResult& operator=(PostgresResult&&) = delete;
  ~PostgresResult();

  int rows() const;
  std::string Text(int row, int column) const;
  std::int64_t Integer(int row, int column) const;

 private:
  PGresult* result_;
};

// One connection to the server with the store's statements prepared on it.
class PostgresConnection {
 public:
  // Read connections prepare their statements at once; the write connection first creates the
  // tables they refer to. `statements` must outlive the connection.
  PostgresConnection(const std::string& url, std::span<const PreparedStatement> statements, bool prepareNow = true);

  void Prepare();

  void Exec(const char* sql);

  // Text parameters only; the server converts them to the column types.
  PostgresResult Query(const char* statement, std::initializer_list<std::string> params);

  // A connection the server dropped is opened again before the next transaction.
  void ReconnectIfLost();

  bool inTransaction() const;

 private:
  struct Finish {
    void operator()(PGconn* conn) const { PQfinish(conn); }
  };

  PostgresResult Check(PGresult* raw, std::string_view what);

  std::span<const PreparedStatement> statements_;
  std::unique_ptr<PGconn, Finish> conn_;
};

}  // namespace record

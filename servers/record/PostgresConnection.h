#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // Empty when the statement succeeded; else the server's primary message (the detail lines can
  // quote the values of a row).
  std::string Failure() const;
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

  // Pipeline mode: statements go out without waiting for each one's answer, and Sync() sends
  // them off together and reads every answer, in the order sent. Query() and Exec() are not
  // for use in between.
  void EnterPipeline();
  void Send(const char* statement, std::initializer_list<std::string> params);
  void SendCommand(const char* sql);
  // Leaves pipeline mode; throws StoreError when the connection failed on the way.
  std::vector<PostgresResult> Sync();

  // A connection the server dropped, or one left inside a pipeline, is opened again before the
  // next transaction.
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

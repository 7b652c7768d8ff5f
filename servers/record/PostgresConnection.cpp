#include "servers/record/PostgresConnection.h"

#include <utility>
#include <vector>

#include "servers/record/RecordStore.h"

namespace record {

PostgresResult::PostgresResult(PostgresResult&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}

PostgresResult::~PostgresResult() { PQclear(result_); }

int PostgresResult::rows() const { return PQntuples(result_); }

std::string PostgresResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::int64_t PostgresResult::Integer(int row, int column) const { return std::stoll(PQgetvalue(result_, row, column)); }

PostgresConnection::PostgresConnection(const std::string& url, std::span<const PreparedStatement> statements,
                                       bool prepareNow)
    : statements_(statements), conn_(PQconnectdb(url.c_str())) {
  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    throw StoreError("postgresql: cannot connect: " + std::string(conn_ ? PQerrorMessage(conn_.get()) : "out of memory"));
  }
  if (PQsetClientEncoding(conn_.get(), "UTF8") != 0) throw StoreError("postgresql: cannot use UTF-8");
  if (prepareNow) Prepare();
}

void PostgresConnection::Prepare() {
  for (const PreparedStatement& p : statements_) Check(PQprepare(conn_.get(), p.name, p.sql, 0, nullptr), p.name);
}

void PostgresConnection::Exec(const char* sql) { Check(PQexec(conn_.get(), sql), "exec"); }

PostgresResult PostgresConnection::Query(const char* statement, std::initializer_list<std::string> params) {
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const std::string& p : params) values.push_back(p.c_str());
  return Check(PQexecPrepared(conn_.get(), statement, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0),
               statement);
}

void PostgresConnection::ReconnectIfLost() {
  if (PQstatus(conn_.get()) == CONNECTION_OK) return;
  PQreset(conn_.get());
  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    throw StoreError("postgresql: connection lost: " + std::string(PQerrorMessage(conn_.get())));
  }
  if (PQsetClientEncoding(conn_.get(), "UTF8") != 0) throw StoreError("postgresql: cannot use UTF-8");
  Prepare();
}

bool PostgresConnection::inTransaction() const { return PQtransactionStatus(conn_.get()) != PQTRANS_IDLE; }

// Only the primary message: the detail lines can quote the values of a row.
PostgresResult PostgresConnection::Check(PGresult* raw, std::string_view what) {
  PostgresResult result(raw);
  const ExecStatusType status = PQresultStatus(raw);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  const char* primary = raw ? PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  throw StoreError("postgresql: " + std::string(what) + ": " + (primary ? primary : PQerrorMessage(conn_.get())));
}

}  // namespace record

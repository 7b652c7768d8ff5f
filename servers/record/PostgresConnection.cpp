/*
 * Wraps libpq so that results and the connection are freed by their owners and failures become
 * StoreError. Query and Exec wait for one answer and check it at once. In a pipeline,
 * EnterPipeline comes first, then the sends, then Sync, which hands back failed statements as
 * results for the caller to examine with Failure().
 */
#include "servers/record/PostgresConnection.h"

#include <utility>
#include <vector>

#include "servers/record/RecordStore.h"

namespace record {

namespace {

// The pointers refer to the caller's strings, which live until the end of the full expression that
// made the list; the result must not be kept longer.
std::vector<const char*> Values(std::initializer_list<std::string> params) {
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const std::string& p : params) values.push_back(p.c_str());
  return values;
}

}  // namespace

// The source is left null, so only one of the two frees the result; PQclear accepts null.
PostgresResult::PostgresResult(PostgresResult&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}

PostgresResult::~PostgresResult() { PQclear(result_); }

int PostgresResult::rows() const { return PQntuples(result_); }

std::string PostgresResult::Failure() const {
  const ExecStatusType status = PQresultStatus(result_);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return {};
  // Once a statement in a pipeline fails, the server skips the rest up to the sync, and those
  // carry no message of their own.
  if (status == PGRES_PIPELINE_ABORTED) return "skipped after an earlier statement failed";
  const char* primary = result_ ? PQresultErrorField(result_, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  return primary ? primary : PQresStatus(status);
}

// An SQL NULL reads as an empty string here, whereas Integer() throws on it because std::stoll
// finds no digits.
std::string PostgresResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::int64_t PostgresResult::Integer(int row, int column) const { return std::stoll(PQgetvalue(result_, row, column)); }

PostgresConnection::PostgresConnection(const std::string& url, std::span<const PreparedStatement> statements,
                                       bool prepareNow)
    : statements_(statements), conn_(PQconnectdb(url.c_str())) {
  // libpq returns a null connection when it cannot allocate one; PQstatus reports that as bad too,
  // hence the separate message.
  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    throw StoreError("postgresql: cannot connect: " + std::string(conn_ ? PQerrorMessage(conn_.get()) : "out of memory"));
  }
  if (PQsetClientEncoding(conn_.get(), "UTF8") != 0) throw StoreError("postgresql: cannot use UTF-8");
  if (prepareNow) Prepare();
}

void PostgresConnection::Prepare() {
  // No parameter types are given, so the server infers them from the SQL. Names belong to the
  // session, and preparing one twice in it is an error.
  for (const PreparedStatement& p : statements_) Check(PQprepare(conn_.get(), p.name, p.sql, 0, nullptr), p.name);
}

void PostgresConnection::Exec(const char* sql) { Check(PQexec(conn_.get(), sql), "exec"); }

PostgresResult PostgresConnection::Query(const char* statement, std::initializer_list<std::string> params) {
  const std::vector<const char*> values = Values(params);
  return Check(PQexecPrepared(conn_.get(), statement, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0),
               statement);
}

void PostgresConnection::EnterPipeline() {
  if (PQenterPipelineMode(conn_.get()) != 1) throw StoreError("postgresql: cannot enter pipeline mode");
}

void PostgresConnection::Send(const char* statement, std::initializer_list<std::string> params) {
  const std::vector<const char*> values = Values(params);
  if (PQsendQueryPrepared(conn_.get(), statement, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0) != 1) {
    throw StoreError("postgresql: " + std::string(statement) + ": " + PQerrorMessage(conn_.get()));
  }
}

void PostgresConnection::SendCommand(const char* sql) {
  // PQsendQuery is not allowed in pipeline mode, so even a command without parameters goes this
  // way, which takes one SQL command per call.
  if (PQsendQueryParams(conn_.get(), sql, 0, nullptr, nullptr, nullptr, nullptr, 0) != 1) {
    throw StoreError("postgresql: " + std::string(sql) + ": " + PQerrorMessage(conn_.get()));
  }
}

std::vector<PostgresResult> PostgresConnection::Sync() {
  PGconn* conn = conn_.get();
  // Marks the end of the pipeline and flushes what was queued; the loop below reads until the
  // matching sync result.
  if (PQpipelineSync(conn) != 1) throw StoreError("postgresql: cannot send the pipeline: " + std::string(PQerrorMessage(conn)));
  std::vector<PostgresResult> results;
  // Each statement's answer ends with a null; two nulls in a row mean the connection has nothing
  // more to give before the sync, so it broke.
  bool lastWasEnd = false;
  // Two statements arrive as result, null, result, null, sync, and give two entries. The sync
  // itself is not returned.
  for (;;) {
    PGresult* raw = PQgetResult(conn);
    if (!raw) {
      if (lastWasEnd || PQstatus(conn) != CONNECTION_OK) {
        throw StoreError("postgresql: the pipeline broke off: " + std::string(PQerrorMessage(conn)));
      }
      lastWasEnd = true;
      continue;
    }
    lastWasEnd = false;
    if (PQresultStatus(raw) == PGRES_PIPELINE_SYNC) {
      PQclear(raw);
      break;
    }
    results.emplace_back(raw);
  }
  // Possible only once every result has been read. If an error above throws first, the connection
  // stays in pipeline mode, which ReconnectIfLost() detects.
  if (PQexitPipelineMode(conn) != 1) throw StoreError("postgresql: cannot leave pipeline mode");
  return results;
}

void PostgresConnection::ReconnectIfLost() {
  if (PQstatus(conn_.get()) == CONNECTION_OK && PQpipelineStatus(conn_.get()) == PQ_PIPELINE_OFF) return;
  // Reopens with the same parameters but as a new session, so the encoding and the prepared
  // statements must be set up again.
  PQreset(conn_.get());
  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    throw StoreError("postgresql: connection lost: " + std::string(PQerrorMessage(conn_.get())));
  }
  if (PQsetClientEncoding(conn_.get(), "UTF8") != 0) throw StoreError("postgresql: cannot use UTF-8");
  Prepare();
}

// True for an open or failed transaction, and also when the connection is bad, as libpq then
// reports the state as unknown.
bool PostgresConnection::inTransaction() const { return PQtransactionStatus(conn_.get()) != PQTRANS_IDLE; }

// Only the primary message: the detail lines can quote the values of a row.
PostgresResult PostgresConnection::Check(PGresult* raw, std::string_view what) {
  // Takes ownership before anything can throw, so a failed result is freed as well. A null one
  // counts as a fatal error and falls back to the connection's message.
  PostgresResult result(raw);
  const ExecStatusType status = PQresultStatus(raw);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  const char* primary = raw ? PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  throw StoreError("postgresql: " + std::string(what) + ": " + (primary ? primary : PQerrorMessage(conn_.get())));
}

}  // namespace record

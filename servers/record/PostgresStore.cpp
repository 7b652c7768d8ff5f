#include <libpq-fe.h>

#include <array>
#include <string>
#include <vector>

#include "archery/record/batch_writer.hpp"
#include "archery/record/store.hpp"
#include "pool.hpp"
#include "ranking.hpp"

namespace archery::record {

namespace {

// Held while creating the tables, so that servers starting together on a fresh database do not
// trip over each other's CREATE statements.
constexpr const char* schema = R"sql(
BEGIN;
SELECT pg_advisory_xact_lock(7270012001);
CREATE SEQUENCE IF NOT EXISTS score_order;
CREATE TABLE IF NOT EXISTS records (
  game text COLLATE "C" NOT NULL,
  name text COLLATE "C" NOT NULL,
  wins bigint NOT NULL DEFAULT 0,
  losses bigint NOT NULL DEFAULT 0,
  forced_quits bigint NOT NULL DEFAULT 0,
  PRIMARY KEY (game, name)
);
CREATE TABLE IF NOT EXISTS scores (
  game text COLLATE "C" NOT NULL,
  name text COLLATE "C" NOT NULL,
  score bigint NOT NULL,
  reached bigint NOT NULL DEFAULT nextval('score_order'),
  PRIMARY KEY (game, name)
);
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (game, score DESC, reached, name);
CREATE TABLE IF NOT EXISTS versions (
  game text COLLATE "C" PRIMARY KEY,
  version text NOT NULL
);
COMMIT;
)sql";

struct Prepared {
  const char* name;
  const char* sql;
};

// Names are compared as bytes (COLLATE "C") so that ties order the same on every database.
constexpr std::array statements{
    Prepared{"outcome",
             "INSERT INTO records AS r (game, name, wins, losses) VALUES ($1, $2, $3, $4) "
             "ON CONFLICT (game, name) DO UPDATE SET wins = r.wins + excluded.wins, "
             "losses = r.losses + excluded.losses RETURNING wins, losses, forced_quits"},
    // The proposed row draws a fresh `reached` from the sequence; it is kept only when the score
    // improves, so a player's place among equal scores stays where it was first earned.
    Prepared{"score",
             "INSERT INTO scores AS s (game, name, score) VALUES ($1, $2, $3) "
             "ON CONFLICT (game, name) DO UPDATE SET score = excluded.score, reached = excluded.reached "
             "WHERE excluded.score > s.score"},
    Prepared{"set_version",
             "INSERT INTO versions (game, version) VALUES ($1, $2) "
             "ON CONFLICT (game) DO UPDATE SET version = excluded.version"},
    Prepared{"record", "SELECT wins, losses, forced_quits FROM records WHERE game = $1 AND name = $2"},
    Prepared{"top", "SELECT name, score FROM scores WHERE game = $1 ORDER BY score DESC, reached, name LIMIT $2"},
    Prepared{"own",
             "SELECT s.score, 1 + (SELECT count(*) FROM scores AS b WHERE b.game = s.game AND b.score > s.score) "
             "FROM scores AS s WHERE s.game = $1 AND s.name = $2"},
    Prepared{"version", "SELECT version FROM versions WHERE game = $1"},
};

class Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
  Result& operator=(Result&&) = delete;
  ~Result() { PQclear(result_); }

  int rows() const { return PQntuples(result_); }
  std::string text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column)));
  }
  std::int64_t integer(int row, int column) const { return std::stoll(PQgetvalue(result_, row, column)); }

 private:
  PGresult* result_;
};

class Connection {
 public:
  // Read connections prepare their statements at once; the write connection first creates the
  // tables they refer to.
  explicit Connection(const std::string& url, bool prepare_now = true) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
      throw StoreError("postgresql: cannot connect: " + std::string(conn_ ? PQerrorMessage(conn_.get()) : "out of memory"));
    }
    if (PQsetClientEncoding(conn_.get(), "UTF8") != 0) throw StoreError("postgresql: cannot use UTF-8");
    if (prepare_now) prepare();
  }

  void prepare() {
    for (const Prepared& p : statements) check(PQprepare(conn_.get(), p.name, p.sql, 0, nullptr), p.name);
  }

  void exec(const char* sql) { check(PQexec(conn_.get(), sql), "exec"); }

  // Text parameters only; the server converts them to the column types.
  Result query(const char* statement, std::initializer_list<std::string> params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& p : params) values.push_back(p.c_str());
    return check(PQexecPrepared(conn_.get(), statement, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0),
                 statement);
  }

  // A connection the server dropped is opened again before the next transaction.
  void reconnect_if_lost() {
    if (PQstatus(conn_.get()) == CONNECTION_OK) return;
    PQreset(conn_.get());
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
      throw StoreError("postgresql: connection lost: " + std::string(PQerrorMessage(conn_.get())));
    }
    if (PQsetClientEncoding(conn_.get(), "UTF8") != 0) throw StoreError("postgresql: cannot use UTF-8");
    prepare();
  }

  bool in_transaction() const { return PQtransactionStatus(conn_.get()) != PQTRANS_IDLE; }

 private:
  struct Finish {
    void operator()(PGconn* conn) const { PQfinish(conn); }
  };

  // Only the primary message: the detail lines can quote the values of a row.
  Result check(PGresult* raw, std::string_view what) {
    Result result(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    const char* primary = raw ? PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    throw StoreError("postgresql: " + std::string(what) + ": " + (primary ? primary : PQerrorMessage(conn_.get())));
  }

  std::unique_ptr<PGconn, Finish> conn_;
};

class WriteConnection final : public WriteSession {
 public:
  explicit WriteConnection(const std::string& url) : connection_(url, false) {
    connection_.exec(schema);
    connection_.prepare();
    // A reply goes out only after the commit is on disk, whatever the server's default says.
    connection_.exec("SET synchronous_commit = on");
  }

  void begin() override {
    connection_.reconnect_if_lost();
    connection_.exec("BEGIN");
  }
  void commit() override { connection_.exec("COMMIT"); }
  void rollback() noexcept override {
    try {
      if (connection_.in_transaction()) connection_.exec("ROLLBACK");
    } catch (const StoreError&) {
      // A connection that cannot roll back is broken; the next begin reconnects.
    }
  }

  Connection connection_;
};

class PostgresStore final : public RecordStore {
 public:
  explicit PostgresStore(const std::string& url)
      : write_(url), reads_([url] { return std::make_unique<Connection>(url); }) {}

  PlayerRecord add_outcome(std::string_view game, std::string_view name, Outcome outcome) override {
    return writer_.run([&] {
      const Result r = write_.connection_.query(
          "outcome", {std::string(game), std::string(name), outcome == Outcome::win ? "1" : "0",
                      outcome == Outcome::lose ? "1" : "0"});
      if (r.rows() != 1) throw StoreError("postgresql: the record update returned no row");
      return PlayerRecord{.name = std::string(name), .wins = r.integer(0, 0), .losses = r.integer(0, 1),
                          .forced_quits = r.integer(0, 2)};
    });
  }

  PlayerRecord read_record(std::string_view game, std::string_view name) override {
    auto db = reads_.acquire();
    const Result r = db->query("record", {std::string(game), std::string(name)});
    PlayerRecord record{.name = std::string(name)};
    if (r.rows() == 1) {
      record.wins = r.integer(0, 0);
      record.losses = r.integer(0, 1);
      record.forced_quits = r.integer(0, 2);
    }
    return record;
  }

  void submit_score(std::string_view game, std::string_view name, std::int32_t score) override {
    writer_.run([&] { write_.connection_.query("score", {std::string(game), std::string(name), std::to_string(score)}); });
  }

  Board read_board(std::string_view game, std::string_view name, std::size_t top_n) override {
    auto db = reads_.acquire();
    Board board;
    db->exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    {
      const Result r = db->query("top", {std::string(game), std::to_string(top_n)});
      for (int i = 0; i < r.rows(); ++i) board.top.push_back(BoardEntry{.name = r.text(i, 0), .score = r.integer(i, 1)});
    }
    if (!name.empty()) {
      const Result r = db->query("own", {std::string(game), std::string(name)});
      if (r.rows() == 1) board.own = BoardEntry{.name = std::string(name), .score = r.integer(0, 0), .rank = r.integer(0, 1)};
    }
    db->exec("COMMIT");
    detail::assign_ranks(board.top);
    return board;
  }

  std::optional<std::string> current_version(std::string_view game) override {
    auto db = reads_.acquire();
    const Result r = db->query("version", {std::string(game)});
    if (r.rows() != 1) return std::nullopt;
    return r.text(0, 0);
  }

  void set_version(std::string_view game, std::string_view version) override {
    writer_.run([&] { write_.connection_.query("set_version", {std::string(game), std::string(version)}); });
  }

 private:
  WriteConnection write_;
  detail::Pool<Connection> reads_;
  BatchWriter writer_{write_};  // last, so it stops before the connection closes
};

}  // namespace

std::unique_ptr<RecordStore> make_postgres_store(const std::string& url) { return std::make_unique<PostgresStore>(url); }

}  // namespace archery::record

/*
 * Keeps win and loss records, best scores and current versions in one SQLite file. Writes are
 * handed to a BatchWriter that runs them on a single write connection, while each read borrows a
 * connection from a pool and gives it back when the call ends. Write-ahead logging lets the two
 * sides work at the same time. The write connection has to be built first, because it creates the
 * tables that the read connections' statements are prepared against.
 */
#include "servers/record/SqliteStore.h"

#include <sqlite3.h>

#include <optional>
#include <string>

#include "servers/record/BatchWriter.h"
#include "servers/record/ConnectionPool.h"
#include "servers/record/Ranking.h"
#include "servers/record/SqliteConnection.h"
#include "servers/record/SqliteStatement.h"

namespace record {

namespace {

// Runs at every start: IF NOT EXISTS leaves tables that are already there as they are, so editing
// a column here does not change an existing file. scores_by_rank holds the board's exact sort
// order, and scores_by_reached finds a game's highest `reached` without scanning its scores.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS records (
  game TEXT NOT NULL,
  name TEXT NOT NULL,
  wins INTEGER NOT NULL DEFAULT 0,
  losses INTEGER NOT NULL DEFAULT 0,
  forced_quits INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (game, name)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS scores (
  game TEXT NOT NULL,
  name TEXT NOT NULL,
  score INTEGER NOT NULL,
  reached INTEGER NOT NULL,
  PRIMARY KEY (game, name)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (game, score DESC, reached, name);
CREATE INDEX IF NOT EXISTS scores_by_reached ON scores (game, reached);
CREATE TABLE IF NOT EXISTS versions (
  game TEXT PRIMARY KEY NOT NULL,
  version TEXT NOT NULL
) WITHOUT ROWID;
)sql";

// Reads see committed data only; a board read runs in one transaction so the own row and the
// top come from the same moment.
struct ReadConnection {
  // Any write through this connection now fails. The statements below are member initializers, so
  // they are prepared before this body runs and need the tables to exist by then.
  explicit ReadConnection(const std::string& path) : connection(path) { connection.Exec("PRAGMA query_only = ON"); }

  // Declared before the statements, so it is opened before they are prepared and closed only after
  // they are finalized; SQLite refuses to close a connection that still has statements.
  SqliteConnection connection;
  SqliteStatement begin{connection.handle(), "BEGIN"};
  SqliteStatement commit{connection.handle(), "COMMIT"};
  SqliteStatement record{connection.handle(),
                         "SELECT wins, losses, forced_quits FROM records WHERE game = ?1 AND name = ?2"};
  SqliteStatement top{connection.handle(),
                      "SELECT name, score FROM scores WHERE game = ?1 ORDER BY score DESC, reached, name LIMIT ?2"};
  // The rank is one more than the number of strictly higher scores, so equal scores share a rank:
  // with 90, 70, 70 and 50 the ranks are 1, 2, 2 and 4.
  SqliteStatement own{connection.handle(),
                      "SELECT s.score, 1 + (SELECT count(*) FROM scores AS b WHERE b.game = s.game AND b.score > s.score) "
                      "FROM scores AS s WHERE s.game = ?1 AND s.name = ?2"};
  SqliteStatement version{connection.handle(), "SELECT version FROM versions WHERE game = ?1"};
  SqliteStatement versions{connection.handle(), "SELECT game, version FROM versions"};
};

class WriteConnection final : public WriteSession {
 public:
  explicit WriteConnection(const std::string& path) : connection_(path) {
    // WAL lets reads go on while a batch commits. With synchronous = FULL the WAL is synced at
    // every commit, so a commit that has returned survives a power cut; NORMAL would sync only
    // at checkpoints and could lose the latest acknowledged writes. Group commit keeps the cost
    // of that sync to one per batch.
    {
      SqliteStatement mode(connection_.handle(), "PRAGMA journal_mode = WAL");
      auto run = mode.Run();
      if (!run.Step() || run.Text(0) != "wal") throw StoreError("sqlite: " + path + " cannot use write-ahead logging");
    }
    connection_.Exec("PRAGMA synchronous = FULL");
    // Takes the write lock at once, so two processes starting on the same file create the tables
    // one after the other, and a failure halfway leaves none of them behind.
    connection_.Exec("BEGIN IMMEDIATE");
    try {
      connection_.Exec(kSchema);
      connection_.Exec("COMMIT");
    } catch (...) {
      // Called directly and not through Exec(), so that a failing rollback cannot replace the
      // exception being passed on.
      sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    // Comes after the schema, because SQLite resolves table names when it prepares a statement;
    // this is why the statements are optionals filled in later.
    Prepare();
  }

  void Begin() override { begin_->Run().Finish(); }
  void Commit() override { commit_->Run().Finish(); }
  void Rollback() noexcept override {
    // SQLite ends the transaction by itself on some errors, such as a full disk. Autocommit is
    // then on again, and another ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(connection_.handle())) {
      sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }

  // Like the two writes below, this opens no transaction itself; called between Begin() and
  // Commit(), its result is durable only once Commit() has returned.
  PlayerRecord AddOutcome(std::string_view game, std::string_view name, Outcome outcome) {
    auto run = outcome_->Run();
    run.Bind(1, game).Bind(2, name);
    // A win binds 1 and 0, a loss 0 and 1, so the same statement adds either one.
    run.Bind(3, std::int64_t{outcome == Outcome::Win ? 1 : 0}).Bind(4, std::int64_t{outcome == Outcome::Lose ? 1 : 0});
    if (!run.Step()) throw StoreError("sqlite: the record update returned no row");
    PlayerRecord record{.name = std::string(name), .wins = run.Integer(0), .losses = run.Integer(1),
                        .forcedQuits = run.Integer(2)};
    // Steps past the returned row so that a late error is thrown; the cursor's own reset would
    // ignore it.
    run.Finish();
    return record;
  }

  // A score that does not beat the stored one changes nothing: against a stored 70, both 50 and
  // another 70 are dropped, and the player keeps the earlier place among equals.
  void SubmitScore(std::string_view game, std::string_view name, std::int32_t score) {
    score_->Run().Bind(1, game).Bind(2, name).Bind(3, std::int64_t{score}).Finish();
  }

  void SetVersion(std::string_view game, std::string_view version) {
    version_->Run().Bind(1, game).Bind(2, version).Finish();
  }

 private:
  void Prepare() {
    sqlite3* db = connection_.handle();
    // IMMEDIATE puts the wait for the write lock here, before any write of the batch has run.
    begin_.emplace(db, "BEGIN IMMEDIATE");
    commit_.emplace(db, "COMMIT");
    // The bound counts become a new player's first row or are added to the existing one: 4 wins
    // and 2 losses plus a win become 5 and 2, and RETURNING hands back those sums.
    outcome_.emplace(db,
                     "INSERT INTO records (game, name, wins, losses) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (game, name) DO UPDATE SET wins = wins + excluded.wins, "
                     "losses = losses + excluded.losses "
                     "RETURNING wins, losses, forced_quits");
    // `reached` numbers scores in the order they were set, which orders equal scores; it moves
    // only when the score improves.
    score_.emplace(db,
                   "INSERT INTO scores (game, name, score, reached) "
                   "VALUES (?1, ?2, ?3, (SELECT coalesce(max(reached), 0) + 1 FROM scores WHERE game = ?1)) "
                   "ON CONFLICT (game, name) DO UPDATE SET score = excluded.score, reached = excluded.reached "
                   "WHERE excluded.score > scores.score");
    version_.emplace(db,
                     "INSERT INTO versions (game, version) VALUES (?1, ?2) "
                     "ON CONFLICT (game) DO UPDATE SET version = excluded.version");
  }

  SqliteConnection connection_;
  std::optional<SqliteStatement> begin_, commit_, outcome_, score_, version_;
};

class SqliteStore final : public RecordStore {
 public:
  SqliteStore(const std::string& path, const StoreOptions& options)
      : writerConnection_(path), reads_([path] { return std::make_unique<ReadConnection>(path); }, options.reads) {}

  PlayerRecord AddOutcome(std::string_view game, std::string_view name, Outcome outcome) override {
    // The lambda borrows the arguments, so it must have run by the time Run() returns.
    return writer_.Run([&] { return writerConnection_.AddOutcome(game, name, outcome); });
  }

  std::optional<PlayerRecord> FindRecord(std::string_view game, std::string_view name) override {
    // Taken before the cursor, so the cursor is destroyed first and the statement is reset before
    // the connection goes back to the pool. The other reads keep this order too.
    auto db = reads_.Acquire();
    auto run = db->record.Run();
    run.Bind(1, game).Bind(2, name);
    if (!run.Step()) return std::nullopt;
    return PlayerRecord{.name = std::string(name), .wins = run.Integer(0), .losses = run.Integer(1),
                        .forcedQuits = run.Integer(2)};
  }

  void SubmitScore(std::string_view game, std::string_view name, std::int32_t score) override {
    writer_.Run([&] { writerConnection_.SubmitScore(game, name, score); });
  }

  Board ReadBoard(std::string_view game, std::string_view name, std::size_t topN) override {
    auto db = reads_.Acquire();
    Board board;
    // A plain BEGIN takes no snapshot yet. The first SELECT does, and the second then sees the
    // same data even when a batch commits between them.
    db->begin.Run().Finish();
    {
      auto run = db->top.Run();
      run.Bind(1, game).Bind(2, static_cast<std::int64_t>(topN));
      while (run.Step()) board.top.push_back(BoardEntry{.name = run.Text(0), .score = run.Integer(1)});
    }
    if (!name.empty()) {
      // At most one row matches and it is not stepped past, so the cursor has to end with this
      // block: a SELECT still open would hold the read transaction beyond COMMIT.
      auto run = db->own.Run();
      run.Bind(1, game).Bind(2, name);
      if (run.Step()) board.own = BoardEntry{.name = std::string(name), .score = run.Integer(0), .rank = run.Integer(1)};
    }
    db->commit.Run().Finish();
    // The top query returns no ranks; they are filled in from the sorted rows once the transaction
    // is over.
    AssignRanks(board.top);
    return board;
  }

  std::optional<std::string> CurrentVersion(std::string_view game) override {
    auto db = reads_.Acquire();
    auto run = db->version.Run();
    run.Bind(1, game);
    if (!run.Step()) return std::nullopt;
    return run.Text(0);
  }

  void SetVersion(std::string_view game, std::string_view version) override {
    writer_.Run([&] { writerConnection_.SetVersion(game, version); });
  }

  std::map<std::string, std::string> Versions() override {
    auto db = reads_.Acquire();
    auto run = db->versions.Run();
    std::map<std::string, std::string> versions;
    while (run.Step()) versions.emplace(run.Text(0), run.Text(1));
    return versions;
  }

 private:
  // Built before the pool, so the file and its tables exist when the first read connection is
  // opened.
  WriteConnection writerConnection_;
  ConnectionPool<ReadConnection> reads_;
  BatchWriter writer_{writerConnection_};  // last, so it stops before the connection closes
};

}  // namespace

std::unique_ptr<RecordStore> MakeSqliteStore(const std::string& path, const StoreOptions& options) {
  if (!sqlite3_threadsafe()) throw StoreError("sqlite: this SQLite library is built without thread support");
  return std::make_unique<SqliteStore>(path, options);
}

}  // namespace record

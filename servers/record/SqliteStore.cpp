#include <sqlite3.h>

#include <string>

#include "archery/record/batch_writer.hpp"
#include "archery/record/store.hpp"
#include "pool.hpp"
#include "ranking.hpp"

namespace archery::record {

namespace {

constexpr int busy_timeout_ms = 5000;

constexpr const char* schema = R"sql(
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

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw StoreError("sqlite: " + std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
      fail(db, "prepare");
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  // Binds and runs up to the first row; the returned guard resets the statement, which also
  // drops the bindings' borrowed text.
  class Run {
   public:
    explicit Run(Statement& s) : s_(s) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() {
      sqlite3_reset(s_.stmt_);
      sqlite3_clear_bindings(s_.stmt_);
    }
    Run& bind(int index, std::string_view text) {
      check(sqlite3_bind_text(s_.stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
      return *this;
    }
    Run& bind(int index, std::int64_t value) {
      check(sqlite3_bind_int64(s_.stmt_, index, value));
      return *this;
    }
    // True for a row, false once done.
    bool step() {
      const int rc = sqlite3_step(s_.stmt_);
      if (rc == SQLITE_ROW) return true;
      if (rc == SQLITE_DONE) return false;
      fail(s_.db_, "step");
    }
    void finish() {
      while (step()) {
      }
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(s_.stmt_, column); }
    std::string text(int column) const {
      const auto* bytes = sqlite3_column_text(s_.stmt_, column);
      const int size = sqlite3_column_bytes(s_.stmt_, column);
      return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
    }

   private:
    void check(int rc) {
      if (rc != SQLITE_OK) fail(s_.db_, "bind");
    }
    Statement& s_;
  };

  Run run() { return Run(*this); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
 public:
  explicit Connection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("sqlite: cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busy_timeout_ms);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { sqlite3_close(db_); }

  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_, "exec");
  }

  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Reads see committed data only; a board read runs in one transaction so the own row and the
// top come from the same moment.
class ReadConnection {
 public:
  explicit ReadConnection(const std::string& path) : connection_(path) { connection_.exec("PRAGMA query_only = ON"); }

  Connection connection_;
  Statement begin_{connection_.handle(), "BEGIN"};
  Statement commit_{connection_.handle(), "COMMIT"};
  Statement record_{connection_.handle(),
                    "SELECT wins, losses, forced_quits FROM records WHERE game = ?1 AND name = ?2"};
  Statement top_{connection_.handle(),
                 "SELECT name, score FROM scores WHERE game = ?1 ORDER BY score DESC, reached, name LIMIT ?2"};
  Statement own_{connection_.handle(),
                 "SELECT s.score, 1 + (SELECT count(*) FROM scores AS b WHERE b.game = s.game AND b.score > s.score) "
                 "FROM scores AS s WHERE s.game = ?1 AND s.name = ?2"};
  Statement version_{connection_.handle(), "SELECT version FROM versions WHERE game = ?1"};
};

class WriteConnection final : public WriteSession {
 public:
  explicit WriteConnection(const std::string& path) : connection_(path) {
    // WAL lets reads go on while a batch commits. With synchronous = FULL the WAL is synced at
    // every commit, so a commit that has returned survives a power cut; NORMAL would sync only
    // at checkpoints and could lose the latest acknowledged writes. Group commit keeps the cost
    // of that sync to one per batch.
    {
      Statement mode(connection_.handle(), "PRAGMA journal_mode = WAL");
      auto run = mode.run();
      if (!run.step() || run.text(0) != "wal") throw StoreError("sqlite: " + path + " cannot use write-ahead logging");
    }
    connection_.exec("PRAGMA synchronous = FULL");
    connection_.exec("BEGIN IMMEDIATE");
    try {
      connection_.exec(schema);
      connection_.exec("COMMIT");
    } catch (...) {
      sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    prepare();
  }

  void begin() override { begin_->run().finish(); }
  void commit() override { commit_->run().finish(); }
  void rollback() noexcept override {
    if (!sqlite3_get_autocommit(connection_.handle())) {
      sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }

  PlayerRecord add_outcome(std::string_view game, std::string_view name, Outcome outcome) {
    auto run = outcome_->run();
    run.bind(1, game).bind(2, name);
    run.bind(3, std::int64_t{outcome == Outcome::win ? 1 : 0}).bind(4, std::int64_t{outcome == Outcome::lose ? 1 : 0});
    if (!run.step()) throw StoreError("sqlite: the record update returned no row");
    PlayerRecord record{.name = std::string(name), .wins = run.integer(0), .losses = run.integer(1),
                        .forced_quits = run.integer(2)};
    run.finish();
    return record;
  }

  void submit_score(std::string_view game, std::string_view name, std::int32_t score) {
    score_->run().bind(1, game).bind(2, name).bind(3, std::int64_t{score}).finish();
  }

  void set_version(std::string_view game, std::string_view version) {
    version_->run().bind(1, game).bind(2, version).finish();
  }

 private:
  void prepare() {
    sqlite3* db = connection_.handle();
    begin_.emplace(db, "BEGIN IMMEDIATE");
    commit_.emplace(db, "COMMIT");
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

  Connection connection_;
  std::optional<Statement> begin_, commit_, outcome_, score_, version_;
};

class SqliteStore final : public RecordStore {
 public:
  explicit SqliteStore(const std::string& path)
      : writer_connection_(path), reads_([path] { return std::make_unique<ReadConnection>(path); }) {}

  PlayerRecord add_outcome(std::string_view game, std::string_view name, Outcome outcome) override {
    return writer_.run([&] { return writer_connection_.add_outcome(game, name, outcome); });
  }

  PlayerRecord read_record(std::string_view game, std::string_view name) override {
    auto db = reads_.acquire();
    auto run = db->record_.run();
    run.bind(1, game).bind(2, name);
    PlayerRecord record{.name = std::string(name)};
    if (run.step()) {
      record.wins = run.integer(0);
      record.losses = run.integer(1);
      record.forced_quits = run.integer(2);
    }
    return record;
  }

  void submit_score(std::string_view game, std::string_view name, std::int32_t score) override {
    writer_.run([&] { writer_connection_.submit_score(game, name, score); });
  }

  Board read_board(std::string_view game, std::string_view name, std::size_t top_n) override {
    auto db = reads_.acquire();
    Board board;
    db->begin_.run().finish();
    {
      auto run = db->top_.run();
      run.bind(1, game).bind(2, static_cast<std::int64_t>(top_n));
      while (run.step()) board.top.push_back(BoardEntry{.name = run.text(0), .score = run.integer(1)});
    }
    if (!name.empty()) {
      auto run = db->own_.run();
      run.bind(1, game).bind(2, name);
      if (run.step()) board.own = BoardEntry{.name = std::string(name), .score = run.integer(0), .rank = run.integer(1)};
    }
    db->commit_.run().finish();
    detail::assign_ranks(board.top);
    return board;
  }

  std::optional<std::string> current_version(std::string_view game) override {
    auto db = reads_.acquire();
    auto run = db->version_.run();
    run.bind(1, game);
    if (!run.step()) return std::nullopt;
    return run.text(0);
  }

  void set_version(std::string_view game, std::string_view version) override {
    writer_.run([&] { writer_connection_.set_version(game, version); });
  }

 private:
  WriteConnection writer_connection_;
  detail::Pool<ReadConnection> reads_;
  BatchWriter writer_{writer_connection_};  // last, so it stops before the connection closes
};

}  // namespace

std::unique_ptr<RecordStore> make_sqlite_store(const std::string& path) {
  if (!sqlite3_threadsafe()) throw StoreError("sqlite: this SQLite library is built without thread support");
  return std::make_unique<SqliteStore>(path);
}

}  // namespace archery::record

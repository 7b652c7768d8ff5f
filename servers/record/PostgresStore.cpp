#include "servers/record/PostgresStore.h"

#include <array>
#include <deque>
#include <map>
#include <string>

#include "servers/record/BatchWriter.h"
#include "servers/record/ConnectionPool.h"
#include "servers/record/OutcomeBatch.h"
#include "servers/record/PostgresConnection.h"
#include "servers/record/Ranking.h"

namespace record {

namespace {

// Held while creating the tables, so that servers starting together on a fresh database do not
// trip over each other's CREATE statements.
constexpr const char* kSchema = R"sql(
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

// Names are compared as bytes (COLLATE "C") so that ties order the same on every database.
constexpr std::array kStatements{
    // A batch's outcomes, one row per player (OutcomeBatch); sorted by player, so that two
    // servers writing at once take the rows' locks in the same order.
    PreparedStatement{"outcomes",
                      "INSERT INTO records AS r (game, name, wins, losses) "
                      "SELECT * FROM unnest($1::text[], $2::text[], $3::bigint[], $4::bigint[]) "
                      "ON CONFLICT (game, name) DO UPDATE SET wins = r.wins + excluded.wins, "
                      "losses = r.losses + excluded.losses RETURNING game, name, wins, losses, forced_quits"},
    PreparedStatement{"score",
                      "INSERT INTO scores AS s (game, name, score) VALUES ($1, $2, $3) "
                      "ON CONFLICT (game, name) DO UPDATE SET score = excluded.score, reached = excluded.reached "
                      "WHERE excluded.score > s.score"},
    PreparedStatement{"set_version",
                      "INSERT INTO versions (game, version) VALUES ($1, $2) "
                      "ON CONFLICT (game) DO UPDATE SET version = excluded.version"},
    PreparedStatement{"record", "SELECT wins, losses, forced_quits FROM records WHERE game = $1 AND name = $2"},
    PreparedStatement{"top", "SELECT name, score FROM scores WHERE game = $1 ORDER BY score DESC, reached, name LIMIT $2"},
    PreparedStatement{"own",
                      "SELECT s.score, 1 + (SELECT count(*) FROM scores AS b WHERE b.game = s.game AND b.score > s.score) "
                      "FROM scores AS s WHERE s.game = $1 AND s.name = $2"},
    PreparedStatement{"version", "SELECT version FROM versions WHERE game = $1"},
    PreparedStatement{"versions", "SELECT game, version FROM versions"},
};

class WriteConnection final : public WriteSession {
 public:
  explicit WriteConnection(const std::string& url) : connection_(url, kStatements, false) {
    connection_.Exec(kSchema);
    connection_.Prepare();
    // A reply goes out only after the commit is on disk, whatever the server's default says.
    connection_.Exec("SET synchronous_commit = on");
  }

  // A batch goes out as one pipeline: BEGIN, every write's statement, COMMIT, then one wait for
  // all the answers. A round trip per statement would cap the writes at one per round trip.
  void Begin() override {
    connection_.ReconnectIfLost();
    answers_.clear();
    outcomes_.clear();
    outcomeAnswers_.clear();
    connection_.EnterPipeline();
    connection_.SendCommand("BEGIN");
  }

  void Send(const char* statement, std::initializer_list<std::string> params) { connection_.Send(statement, params); }

  // The write's part of the batch's one outcome statement, which goes out with the commit.
  void AddOutcome(std::string_view game, std::string_view name, Outcome outcome) { outcomes_.Add(game, name, outcome); }

  void Commit() override {
    const bool withOutcomes = !outcomes_.empty();
    if (withOutcomes) {
      const std::array<std::string, 4> arrays = outcomes_.ArrayParameters();
      connection_.Send("outcomes", {arrays[0], arrays[1], arrays[2], arrays[3]});
    }
    connection_.SendCommand("COMMIT");
    std::vector<PostgresResult> results = connection_.Sync();
    if (results.size() < (withOutcomes ? 3U : 2U)) throw StoreError("postgresql: the pipeline gave too few answers");
    // A failed statement aborts the rest, COMMIT included, so nothing of the batch is kept.
    for (std::size_t i = 1; i + 1 < results.size(); ++i) {
      if (const std::string failure = results[i].Failure(); !failure.empty()) throw StatementFailed("postgresql: " + failure);
    }
    for (const std::size_t i : {std::size_t{0}, results.size() - 1}) {
      if (const std::string failure = results[i].Failure(); !failure.empty()) throw StoreError("postgresql: " + failure);
    }
    const std::size_t statementsEnd = results.size() - (withOutcomes ? 2 : 1);
    for (std::size_t i = 1; i < statementsEnd; ++i) answers_.push_back(std::move(results[i]));
    if (withOutcomes) {
      const PostgresResult& rows = results[statementsEnd];
      std::map<OutcomeBatch::Key, PlayerRecord> after;
      for (int i = 0; i < rows.rows(); ++i) {
        after[{rows.Text(i, 0), rows.Text(i, 1)}] =
            PlayerRecord{.name = rows.Text(i, 1), .wins = rows.Integer(i, 2), .losses = rows.Integer(i, 3),
                         .forcedQuits = rows.Integer(i, 4)};
      }
      for (PlayerRecord& record : outcomes_.RecordsAfterEach(after)) outcomeAnswers_.push_back(std::move(record));
    }
  }

  void Rollback() noexcept override {
    answers_.clear();
    outcomes_.clear();
    outcomeAnswers_.clear();
    try {
      connection_.ReconnectIfLost();
      if (connection_.inTransaction()) connection_.Exec("ROLLBACK");
    } catch (const StoreError&) {
      // A connection that cannot roll back is broken; the next begin reconnects.
    }
  }

  // The answers of the last commit, one per statement sent, taken in the order sent.
  PostgresResult TakeAnswer() {
    if (answers_.empty()) throw StoreError("postgresql: a write has no answer");
    PostgresResult answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  // The same for the outcomes, whose answers come from their one statement.
  PlayerRecord TakeOutcomeAnswer() {
    if (outcomeAnswers_.empty()) throw StoreError("postgresql: an outcome has no answer");
    PlayerRecord answer = std::move(outcomeAnswers_.front());
    outcomeAnswers_.pop_front();
    return answer;
  }

 private:
  PostgresConnection connection_;
  std::deque<PostgresResult> answers_;
  OutcomeBatch outcomes_;
  std::deque<PlayerRecord> outcomeAnswers_;
};

class PostgresStore final : public RecordStore {
 public:
  PostgresStore(const std::string& url, const StoreOptions& options)
      : write_(url), reads_([url] { return std::make_unique<PostgresConnection>(url, kStatements); }, options.reads) {}

  PlayerRecord AddOutcome(std::string_view game, std::string_view name, Outcome outcome) override {
    return writer_.Run([&] { write_.AddOutcome(game, name, outcome); }, [&] { return write_.TakeOutcomeAnswer(); });
  }

  std::optional<PlayerRecord> FindRecord(std::string_view game, std::string_view name) override {
    auto db = reads_.Acquire();
    const PostgresResult r = db->Query("record", {std::string(game), std::string(name)});
    if (r.rows() != 1) return std::nullopt;
    return PlayerRecord{.name = std::string(name), .wins = r.Integer(0, 0), .losses = r.Integer(0, 1),
                        .forcedQuits = r.Integer(0, 2)};
  }

  void SubmitScore(std::string_view game, std::string_view name, std::int32_t score) override {
    writer_.Run([&] { write_.Send("score", {std::string(game), std::string(name), std::to_string(score)}); },
                [&] { write_.TakeAnswer(); });
  }

  Board ReadBoard(std::string_view game, std::string_view name, std::size_t topN) override {
    auto db = reads_.Acquire();
    Board board;
    db->Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    {
      const PostgresResult r = db->Query("top", {std::string(game), std::to_string(topN)});
      for (int i = 0; i < r.rows(); ++i) board.top.push_back(BoardEntry{.name = r.Text(i, 0), .score = r.Integer(i, 1)});
    }
    if (!name.empty()) {
      const PostgresResult r = db->Query("own", {std::string(game), std::string(name)});
      if (r.rows() == 1) board.own = BoardEntry{.name = std::string(name), .score = r.Integer(0, 0), .rank = r.Integer(0, 1)};
    }
    db->Exec("COMMIT");
    AssignRanks(board.top);
    return board;
  }

  std::optional<std::string> CurrentVersion(std::string_view game) override {
    auto db = reads_.Acquire();
    const PostgresResult r = db->Query("version", {std::string(game)});
    if (r.rows() != 1) return std::nullopt;
    return r.Text(0, 0);
  }

  void SetVersion(std::string_view game, std::string_view version) override {
    writer_.Run([&] { write_.Send("set_version", {std::string(game), std::string(version)}); }, [&] { write_.TakeAnswer(); });
  }

  std::map<std::string, std::string> Versions() override {
    auto db = reads_.Acquire();
    const PostgresResult r = db->Query("versions", {});
    std::map<std::string, std::string> versions;
    for (int i = 0; i < r.rows(); ++i) versions.emplace(r.Text(i, 0), r.Text(i, 1));
    return versions;
  }

 private:
  WriteConnection write_;
  ConnectionPool<PostgresConnection> reads_;
  BatchWriter writer_{write_};  // last, so it stops before the connection closes
};

}  // namespace

std::unique_ptr<RecordStore> MakePostgresStore(const std::string& url, const StoreOptions& options) {
  return std::make_unique<PostgresStore>(url, options);
}

}  // namespace record

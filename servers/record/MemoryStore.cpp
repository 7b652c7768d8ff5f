/*
 * Keeps win/loss records, score boards and version strings in three maps, with each override
 * holding one mutex for its whole run, so calls take effect one at a time. Results are copies, so
 * callers hold nothing that points into the maps. Boards are not kept in score order; each read
 * sorts one, breaking ties by a counter stamped on the rows.
 */
#include "servers/record/MemoryStore.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "servers/record/Ranking.h"

namespace record {

namespace {

class MemoryStore final : public RecordStore {
 public:
  PlayerRecord AddOutcome(std::string_view game, std::string_view name, Outcome outcome) override {
    const std::lock_guard lock(mutex_);
    // The first outcome for this game and name creates the record; later ones add to it.
    PlayerRecord& record = records_[Key(game, name)];
    record.name = name;
    ++(outcome == Outcome::Win ? record.wins : record.losses);
    return record;
  }

  std::optional<PlayerRecord> FindRecord(std::string_view game, std::string_view name) override {
    const std::lock_guard lock(mutex_);
    const auto found = records_.find(Key(game, name));
    if (found == records_.end()) return std::nullopt;
    return found->second;
  }

  void SubmitScore(std::string_view game, std::string_view name, std::int32_t score) override {
    const std::lock_guard lock(mutex_);
    auto& board = boards_[std::string(game)];
    const auto [row, inserted] = board.try_emplace(std::string(name), Row{score, nextOrder_});
    // Only a higher score replaces the row. An equal one keeps its earlier order: 50 at order 3,
    // sent again at order 7, stays at 3.
    if (inserted || score > row->second.score) row->second = Row{score, nextOrder_};
    ++nextOrder_;
  }

  Board ReadBoard(std::string_view game, std::string_view name, std::size_t topN) override {
    const std::lock_guard lock(mutex_);
    Board result;
    // Looked up with find, so that reading an unknown game returns an empty board and does not
    // create one.
    const auto board = boards_.find(std::string(game));
    if (board == boards_.end()) return result;

    // Pointers to the map's keys save copying every name; they stay valid because the lock is held
    // and the board does not change meanwhile.
    std::vector<std::pair<const std::string*, Row>> rows;
    rows.reserve(board->second.size());
    for (const auto& [player, row] : board->second) rows.emplace_back(&player, row);
    // Highest score first, by negation, then the one reached earliest.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
      return std::tuple(-a.second.score, a.second.order, *a.first) <
             std::tuple(-b.second.score, b.second.order, *b.first);
    });
    for (std::size_t i = 0; i < rows.size() && i < topN; ++i) {
      result.top.push_back(BoardEntry{.name = *rows[i].first, .score = rows[i].second.score});
    }
    AssignRanks(result.top);

    if (!name.empty()) {
      const auto own = board->second.find(std::string(name));
      if (own != board->second.end()) {
        // Counted over the whole board, so a player below the top N still gets a rank. Equal
        // scores share one: with 90, 80 and 80, both 80s have one better score and rank 2.
        const auto better = std::count_if(rows.begin(), rows.end(),
                                          [&](const auto& r) { return r.second.score > own->second.score; });
        result.own = BoardEntry{.name = own->first, .score = own->second.score, .rank = better + 1};
      }
    }
    return result;
  }

  std::optional<std::string> CurrentVersion(std::string_view game) override {
    const std::lock_guard lock(mutex_);
    const auto found = versions_.find(std::string(game));
    if (found == versions_.end()) return std::nullopt;
    return found->second;
  }

  void SetVersion(std::string_view game, std::string_view version) override {
    const std::lock_guard lock(mutex_);
    versions_[std::string(game)] = version;
  }

  std::map<std::string, std::string> Versions() override {
    const std::lock_guard lock(mutex_);
    return versions_;
  }

 private:
  struct Row {
    // Wider than the submitted 32-bit score, so that negating the lowest one in the sort cannot
    // overflow.
    std::int64_t score;
    std::uint64_t order;  // when the score was reached, for ordering equal scores
  };

  static std::pair<std::string, std::string> Key(std::string_view game, std::string_view name) {
    return {std::string(game), std::string(name)};
  }

  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, PlayerRecord> records_;
  std::map<std::string, std::map<std::string, Row>> boards_;
  std::map<std::string, std::string> versions_;
  // Advances on every submission, kept or not; gaps do no harm, as only the comparison matters.
  std::uint64_t nextOrder_ = 0;
};

}  // namespace

std::unique_ptr<RecordStore> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace record

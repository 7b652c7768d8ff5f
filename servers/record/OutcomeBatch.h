#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "servers/record/RecordStore.h"

namespace record {

// The wins and losses of one batch, written as one statement (one row per player) rather than
// one statement each: the database's work per statement, not per row, is what a batch costs.
// The same player may come several times in a batch, and each caller must still hear the record
// as it stood right after its own outcome, as if the outcomes had been written one by one.
class OutcomeBatch {
 public:
  using Key = std::pair<std::string, std::string>;  // game, name

  void Add(std::string_view game, std::string_view name, Outcome outcome);
  [[nodiscard]] bool empty() const { return added_.empty(); }
  void clear() { added_.clear(); }

  // One element per player, in key order: games, names, wins and losses to add, each as a
  // PostgreSQL array literal.
  [[nodiscard]] std::array<std::string, 4> ArrayParameters() const;

  // The record each outcome left, in the order they were added, from every player's record
  // after the whole batch. Throws StoreError when a player is missing from `after`.
  [[nodiscard]] std::vector<PlayerRecord> RecordsAfterEach(const std::map<Key, PlayerRecord>& after) const;

 private:
  struct Added {
    Key key;
    Outcome outcome;
  };
  std::vector<Added> added_;
};

// {"a","b\"c"}: every element quoted, so that no name can read as NULL or split in two.
[[nodiscard]] std::string PostgresTextArray(const std::vector<std::string>& elements);

}  // namespace record

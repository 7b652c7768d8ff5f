/*
 * Collects outcomes in arrival order, sums them per player for a single statement, then works back
 * from the final records to what each outcome left. Both steps read the same list, so it must not
 * be changed or cleared between them.
 */
#include "servers/record/OutcomeBatch.h"

namespace record {

void OutcomeBatch::Add(std::string_view game, std::string_view name, Outcome outcome) {
  added_.push_back(Added{Key{std::string(game), std::string(name)}, outcome});
}

std::array<std::string, 4> OutcomeBatch::ArrayParameters() const {
  std::map<Key, std::pair<std::int64_t, std::int64_t>> totals;
  for (const Added& a : added_) {
    auto& [wins, losses] = totals[a.key];
    (a.outcome == Outcome::Win ? wins : losses) += 1;
  }
  std::vector<std::string> games, names, wins, losses;
  // The four lists share an index: a player with a win, a loss and a win gets one entry in each,
  // with "2" wins and "1" loss.
  for (const auto& [key, counts] : totals) {
    games.push_back(key.first);
    names.push_back(key.second);
    wins.push_back(std::to_string(counts.first));
    losses.push_back(std::to_string(counts.second));
  }
  return {PostgresTextArray(games), PostgresTextArray(names), PostgresTextArray(wins), PostgresTextArray(losses)};
}

std::vector<PlayerRecord> OutcomeBatch::RecordsAfterEach(const std::map<Key, PlayerRecord>& after) const {
  // Walked from the last outcome back: each saw the record as it ends, less what came after it.
  std::map<Key, PlayerRecord> current = after;
  std::vector<PlayerRecord> seen(added_.size());
  // If a player ends at 5 wins and 3 losses after a win and then a loss, the loss saw 5/3 and the
  // win 5/2.
  for (std::size_t i = added_.size(); i-- > 0;) {
    const auto found = current.find(added_[i].key);
    if (found == current.end()) throw StoreError("postgresql: the record update returned no row for a player");
    seen[i] = found->second;
    seen[i].name = added_[i].key.second;
    (added_[i].outcome == Outcome::Win ? found->second.wins : found->second.losses) -= 1;
  }
  return seen;
}

std::string PostgresTextArray(const std::vector<std::string>& elements) {
  std::string out = "{";
  for (const std::string& element : elements) {
    // Beyond the brace means an element was written, since even an empty one adds its quotes.
    if (out.size() > 1) out += ',';
    out += '"';
    for (const char c : element) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "}";
}

}  // namespace record

#pragma once
// What the desktop online-games service remembers between runs: who is signed in, the scores
// each leaderboard received and the steps of each achievement. Kept as JSON in the data folder.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct OnlineGamesRecord {
  // A board keeps its best scores, best first; more than this is never shown.
  static constexpr size_t kScoresKept = 10;

  bool signedIn = false;
  std::string player;
  std::map<std::string, std::vector<int64_t>> scores;
  std::map<std::string, int> achievements;

  void AddScore(const std::string& leaderboard, int64_t score);

  std::string ToJson() const;
  // Nothing when the text is not such a record; the reason goes to `error`.
  static std::optional<OnlineGamesRecord> FromJson(std::string_view text, std::string* error);

  bool operator==(const OnlineGamesRecord&) const = default;
};

}  // namespace engine

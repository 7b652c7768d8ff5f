/*
 * Keeps each leaderboard sorted from best to worst and turns the whole record into JSON and back.
 * Reading either yields a complete record or nothing.
 */
#include "engine/platform/OnlineGamesRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace engine {

namespace {
using Json = nlohmann::json;
}  // namespace

void OnlineGamesRecord::AddScore(const std::string& leaderboard, int64_t score) {
  std::vector<int64_t>& board = scores[leaderboard];
  // Finds the first lower score, so an equal one goes behind those already there: 50 into {70, 50,
  // 30} gives {70, 50, 50, 30}.
  board.insert(std::upper_bound(board.begin(), board.end(), score, std::greater<>()), score);
  if (board.size() > kScoresKept) board.resize(kScoresKept);
}

std::string OnlineGamesRecord::ToJson() const {
  Json out = {{"signedIn", signedIn}, {"player", player}, {"scores", scores}, {"achievements", achievements}};
  return out.dump(2) + "\n";
}

std::optional<OnlineGamesRecord> OnlineGamesRecord::FromJson(std::string_view text, std::string* error) {
  // With exceptions turned off here, malformed text comes back as a discarded value.
  Json in = Json::parse(text, nullptr, false);
  if (in.is_discarded() || !in.is_object()) {
    if (error) *error = "it is not a JSON object";
    return std::nullopt;
  }
  try {
    OnlineGamesRecord record;
    record.signedIn = in.at("signedIn").get<bool>();
    record.player = in.at("player").get<std::string>();
    in.at("scores").get_to(record.scores);
    in.at("achievements").get_to(record.achievements);
    // AddScore's binary search needs this order, which the text need not have.
    for (auto& [board, list] : record.scores) std::sort(list.begin(), list.end(), std::greater<>());
    return record;
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace engine

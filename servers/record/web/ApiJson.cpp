/*
 * Builds the JSON replies of the web API with nlohmann::json, which does the quoting and escaping;
 * dump() throws on strings that are not valid UTF-8.
 */
#include "servers/record/web/ApiJson.h"

#include <nlohmann/json.hpp>

namespace record::web {

std::string BoardJson(std::span<const BoardEntry> top) {
  // An explicit array, so that an empty board gives [] and not null.
  nlohmann::json entries = nlohmann::json::array();
  for (const BoardEntry& entry : top) {
    entries.push_back({{"rank", entry.rank}, {"name", entry.name}, {"score", entry.score}});
  }
  return nlohmann::json{{"entries", entries}}.dump();
}

std::string PlayerJson(const PlayerSummary& player) {
  // The nulls go in first, so every key is present whatever the player has.
  nlohmann::json out{{"name", player.name}, {"score", nullptr}, {"rank", nullptr},
                     {"wins", player.wins}, {"losses", player.losses}, {"winRate", nullptr}};
  if (player.best) {
    out["score"] = player.best->score;
    out["rank"] = player.best->rank;
  }
  if (const std::optional<double> rate = player.WinRate()) out["winRate"] = *rate;
  return out.dump();
}

std::string ErrorJson(std::string_view why) { return nlohmann::json{{"error", why}}.dump(); }

}  // namespace record::web

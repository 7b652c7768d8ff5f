/*
 * Copies a match controller's arrow scores into a plain record, groups them into sets with running
 * set points, and prints the record as text or JSON. From fills everything but frames and
 * simulatedSeconds, which stay 0 until its caller sets them. Both printers only read the fields,
 * so those two must be set first.
 */
#include "game/autoplay/ScoreSheet.h"

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include "game/match/GameManager.h"

namespace game {

ScoreSheet ScoreSheet::From(const GameManager& gm, int stage, unsigned long long seed) {
  ScoreSheet sheet;
  sheet.stage = stage;
  sheet.seed = seed;
  int played = gm.arrowCount;
  // Scores are read from index 1 up to and including arrowCount; index 0 is never read.
  for (int n = 1; n <= played; ++n) {
    auto i = static_cast<size_t>(n);
    sheet.ends.emplace_back(gm.scoreArray[0][i], gm.scoreArray[1][i]);
  }
  int playerSet = 0, cpuSet = 0;
  // Only full groups of three count: 7 ends give two sets, and the seventh appears in ends alone.
  for (size_t first = 0; first + 3 <= sheet.ends.size(); first += 3) {
    Set s;
    for (size_t k = first; k < first + 3; ++k) {
      s.player += sheet.ends[k].first;
      s.cpu += sheet.ends[k].second;
    }
    // Totals run on from set to set: 27-25 then 26-26 gives 2-0, then 3-1.
    playerSet += s.player > s.cpu ? 2 : s.player == s.cpu ? 1 : 0;
    cpuSet += s.cpu > s.player ? 2 : s.player == s.cpu ? 1 : 0;
    s.playerSet = playerSet;
    s.cpuSet = cpuSet;
    sheet.sets.push_back(s);
  }
  // The result compares the controller's own set points, not the sums made above.
  if (!gm.isEnd)
    sheet.result = "unfinished";
  else
    sheet.result = gm.playerSet > gm.cpuSet ? "win" : gm.playerSet < gm.cpuSet ? "lose" : "draw";
  return sheet;
}

std::string ScoreSheet::ToText() const {
  std::string out = fmt::format("Single play, stage {} (seed {})\n\n  end  player  cpu\n", stage + 1, seed);
  for (size_t i = 0; i < ends.size(); ++i) {
    out += fmt::format("  {:>3}  {:>6}  {:>3}\n", i + 1, ends[i].first, ends[i].second);
    if (i % 3 == 2 && i / 3 < sets.size()) {
      const Set& s = sets[i / 3];
      out += fmt::format("  set {}: {} - {}   set points {} - {}\n", i / 3 + 1, s.player, s.cpu, s.playerSet, s.cpuSet);
    }
  }
  out += fmt::format("\nResult: {}\nFrames: {} ({:.2f} s of play)\n", result, frames, simulatedSeconds);
  return out;
}

std::string ScoreSheet::ToJson() const {
  nlohmann::json j;
  j["stage"] = stage;
  j["seed"] = seed;
  j["ends"] = nlohmann::json::array();
  for (auto& [p, c] : ends) j["ends"].push_back({p, c});
  j["sets"] = nlohmann::json::array();
  for (const Set& s : sets)
    j["sets"].push_back({{"player", s.player}, {"cpu", s.cpu}, {"playerSet", s.playerSet}, {"cpuSet", s.cpuSet}});
  j["result"] = result;
  j["frames"] = frames;
  j["simulatedSeconds"] = simulatedSeconds;
  return j.dump(2);
}

}  // namespace game

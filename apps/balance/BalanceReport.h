#pragma once
// What a plan's score sheets come to, cell by cell: how the matches ended, after how many sets and
// on what set points, and how every arrow scored.
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/balance/BalancePlan.h"
#include "game/autoplay/ScoreSheet.h"

namespace balance {

struct ArrowHistogram {
  std::array<long long, 11> counts{};  // arrows that scored 0 to 10

  void Add(int score) { ++counts[static_cast<size_t>(score)]; }
  void Add(const ArrowHistogram& other);
  long long arrows() const;
  double mean() const;  // 0 when there are no arrows
};

// Matches that did not finish count only as unfinished; everything else is read off the finished.
struct CellTally {
  int stage = 0;
  float skill = 0;
  int matches = 0, wins = 0, draws = 0, losses = 0, unfinished = 0;
  std::map<int, int> endedAfterSets;                  // sets shot -> matches
  std::map<std::pair<int, int>, int> finalSetPoints;  // (player, computer) -> matches
  ArrowHistogram player, computer;

  void Add(const game::ScoreSheet& sheet);
  double Rate(int count) const { return matches ? static_cast<double>(count) / matches : 0.0; }
};

class BalanceReport {
 public:
  BalanceReport(const BalancePlan& plan, const std::vector<game::ScoreSheet>& sheets);

  const BalancePlan& plan() const { return plan_; }
  const CellTally& cell(size_t stageIndex, size_t skillIndex) const;
  // The computer's aim does not depend on the player's skill, so its arrows are pooled by stage.
  ArrowHistogram ComputerArrows(size_t stageIndex) const;
  // The skill at which the automatic archer wins half of its matches, read between the grid's
  // skills; the lowest skill when that already wins half, none when no skill does.
  std::optional<float> EvenOddsSkill(size_t stageIndex) const;
  // Every final set-point line that came up, the player's best first.
  std::vector<std::pair<int, int>> FinalSetPointLines() const;

  nlohmann::json ToJson() const;

 private:
  BalancePlan plan_;
  std::vector<CellTally> cells_;
};

// The 95% Wilson score interval of a rate of `count` in `total`.
std::pair<double, double> WilsonInterval(int count, int total);

}  // namespace balance

/*
 * Tallies score sheets into one cell for each stage and skill, then derives the figures that the
 * page, the plots and the JSON show. The constructor sorts each sheet into its cell by its
 * position alone, so the sheets must come in the plan's order. After that the report is only read:
 * the cells are pooled by stage, searched for the even-odds skill or written out by ToJson.
 */
#include "apps/balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>

#include <spdlog/fmt/fmt.h>

namespace balance {

void ArrowHistogram::Add(const ArrowHistogram& other) {
  for (size_t s = 0; s < counts.size(); ++s) counts[s] += other.counts[s];
}

// The 0LL makes the sum run in long long; a plain 0 would add up in int.
long long ArrowHistogram::arrows() const { return std::accumulate(counts.begin(), counts.end(), 0LL); }

// The index is the score: two arrows of 9 and one of 6 give 24 points over 3 arrows, so 8.0.
double ArrowHistogram::mean() const {
  long long points = 0;
  for (size_t s = 0; s < counts.size(); ++s) points += static_cast<long long>(s) * counts[s];
  long long n = arrows();
  return n ? static_cast<double>(points) / static_cast<double>(n) : 0.0;
}

void CellTally::Add(const game::ScoreSheet& sheet) {
  // Counted before the early return, so Rate divides by unfinished matches as well, and the win,
  // draw and loss rates can add up to less than 1.
  ++matches;
  if (sheet.result == "unfinished" || sheet.sets.empty()) {
    ++unfinished;
    return;
  }
  if (sheet.result == "win") ++wins;
  if (sheet.result == "draw") ++draws;
  if (sheet.result == "lose") ++losses;
  ++endedAfterSets[static_cast<int>(sheet.sets.size())];
  ++finalSetPoints[{sheet.sets.back().playerSet, sheet.sets.back().cpuSet}];
  // Each entry pairs the player's arrow score with the computer's. Both index an array of 11, so
  // they must lie in 0 to 10.
  for (auto [p, c] : sheet.ends) {
    player.Add(p);
    computer.Add(c);
  }
}

BalanceReport::BalanceReport(const BalancePlan& plan, const std::vector<game::ScoreSheet>& sheets) : plan_(plan) {
  cells_.resize(plan.cellCount());
  for (size_t c = 0; c < cells_.size(); ++c) {
    cells_[c].stage = plan.CellAt(c).stage;
    cells_[c].skill = plan.CellAt(c).skill;
  }
  // With 200 matches a cell, sheet 450 falls in cell 2: the first stage at the third skill.
  for (size_t m = 0; m < sheets.size(); ++m) cells_[plan.CellOf(m)].Add(sheets[m]);
}

// The same stage-by-stage order as BalancePlan::CellAt: with 9 skills, stage index 1 and skill
// index 3 give cell 12. The indices are positions in the plan's lists, not stage numbers, and are
// not range-checked.
const CellTally& BalanceReport::cell(size_t stageIndex, size_t skillIndex) const {
  return cells_[stageIndex * plan_.skills.size() + skillIndex];
}

ArrowHistogram BalanceReport::ComputerArrows(size_t stageIndex) const {
  ArrowHistogram pooled;
  for (size_t k = 0; k < plan_.skills.size(); ++k) pooled.Add(cell(stageIndex, k).computer);
  return pooled;
}

// Walks up the skills to the first that wins at least half and interpolates linearly from the one
// before. With 35% at 0.7 and 60% at 0.8, t is 0.15 / 0.25 = 0.6 and the answer 0.76. A later dip
// below half is not looked at.
std::optional<float> BalanceReport::EvenOddsSkill(size_t stageIndex) const {
  double below = 0;
  for (size_t k = 0; k < plan_.skills.size(); ++k) {
    double rate = cell(stageIndex, k).Rate(cell(stageIndex, k).wins);
    if (rate >= 0.5) {
      if (k == 0) return plan_.skills[0];
      // The divisor is above zero: below is under 0.5, or the loop would have returned earlier,
      // and rate is at least 0.5.
      double t = (0.5 - below) / (rate - below);
      return static_cast<float>(plan_.skills[k - 1] + t * (plan_.skills[k] - plan_.skills[k - 1]));
    }
    below = rate;
  }
  return std::nullopt;
}

// The set drops lines that several cells share. They are then ordered by lead, and by the player's
// points where leads are equal: 6-0, then 7-3, then 6-2.
std::vector<std::pair<int, int>> BalanceReport::FinalSetPointLines() const {
  std::set<std::pair<int, int>> seen;
  for (const CellTally& c : cells_)
    for (const auto& [line, count] : c.finalSetPoints) seen.insert(line);
  std::vector<std::pair<int, int>> lines(seen.begin(), seen.end());
  std::sort(lines.begin(), lines.end(), [](auto a, auto b) {
    int lead = a.first - a.second, otherLead = b.first - b.second;
    return lead != otherLead ? lead > otherLead : a.first > b.first;
  });
  return lines;
}

std::pair<double, double> WilsonInterval(int count, int total) {
  // With no matches nothing is known about the rate, so the interval is the whole range; this also
  // avoids dividing by zero.
  if (total == 0) return {0.0, 1.0};
  constexpr double z = 1.959963984540054;
  // n is a double, so count / n is not an integer division. For 100 in 200 the interval comes to
  // about 0.431 to 0.569.
  double n = total, p = count / n;
  double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  // At none and at all, the bound on that side is exact; the arithmetic would leave a crumb.
  return {count == 0 ? 0.0 : centre - half, count == total ? 1.0 : centre + half};
}

namespace {

// A float as it was written (0.95, not 0.949999988): the shortest text that reads back the same.
double Decimal(float value) { return std::stod(fmt::format("{}", value)); }

nlohmann::json HistogramJson(const ArrowHistogram& h) {
  return {{"counts", h.counts}, {"arrows", h.arrows()}, {"mean", h.mean()}};
}

nlohmann::json CellJson(const CellTally& c) {
  nlohmann::json sets = nlohmann::json::object();
  // All three keys are written even when their count is 0, so a reader need not test for them;
  // finalSetPoints holds only the lines that occurred.
  for (int n = 3; n <= 5; ++n) sets[std::to_string(n)] = c.endedAfterSets.contains(n) ? c.endedAfterSets.at(n) : 0;
  nlohmann::json lines = nlohmann::json::object();
  for (const auto& [line, count] : c.finalSetPoints)
    lines[std::to_string(line.first) + "-" + std::to_string(line.second)] = count;
  auto [low, high] = WilsonInterval(c.wins, c.matches);
  // nlohmann::json makes an object of a list of pairs that each start with a string; {low, high}
  // starts with a number and so becomes an array.
  return {{"stage", c.stage},
          {"skill", Decimal(c.skill)},
          {"matches", c.matches},
          {"wins", c.wins},
          {"draws", c.draws},
          {"losses", c.losses},
          {"unfinished", c.unfinished},
          {"winRate", c.Rate(c.wins)},
          {"winRate95", {low, high}},
          {"drawRate", c.Rate(c.draws)},
          {"lossRate", c.Rate(c.losses)},
          {"endedAfterSets", sets},
          {"finalSetPoints", lines},
          {"playerArrows", HistogramJson(c.player)},
          {"computerArrows", HistogramJson(c.computer)}};
}

}  // namespace

nlohmann::json BalanceReport::ToJson() const {
  nlohmann::json j;
  j["seed"] = plan_.seed;
  j["matchesPerCell"] = plan_.matchesPerCell;
  j["frameTime"] = Decimal(plan_.frameTime);
  j["stages"] = plan_.stages;
  j["skills"] = nlohmann::json::array();
  for (float skill : plan_.skills) j["skills"].push_back(Decimal(skill));
  j["cells"] = nlohmann::json::array();
  for (const CellTally& c : cells_) j["cells"].push_back(CellJson(c));
  j["byStage"] = nlohmann::json::array();
  for (size_t s = 0; s < plan_.stages.size(); ++s) {
    std::optional<float> even = EvenOddsSkill(s);
    // evenOddsSkill is null when no skill in the plan wins half of its matches on this stage.
    j["byStage"].push_back({{"stage", plan_.stages[s]},
                            {"computerArrows", HistogramJson(ComputerArrows(s))},
                            {"evenOddsSkill", even ? nlohmann::json(Decimal(*even)) : nlohmann::json(nullptr)}});
  }
  return j;
}

}  // namespace balance

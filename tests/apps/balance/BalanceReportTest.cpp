#include "apps/balance/BalanceReport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace balance {
namespace {

using Ends = std::vector<std::pair<int, int>>;

// A sheet as the game writes one: a set for every three ends, the last carrying the final set
// points. The report reads nothing else of the sets.
game::ScoreSheet Sheet(const std::string& result, Ends ends, std::pair<int, int> finalSetPoints = {}) {
  game::ScoreSheet sheet;
  sheet.result = result;
  sheet.ends = std::move(ends);
  sheet.sets.resize(sheet.ends.size() / 3);
  if (!sheet.sets.empty()) {
    sheet.sets.back().playerSet = finalSetPoints.first;
    sheet.sets.back().cpuSet = finalSetPoints.second;
  }
  return sheet;
}

Ends Repeat(std::pair<int, int> end, int count) { return Ends(static_cast<size_t>(count), end); }

BalancePlan Plan(std::vector<int> stages, std::vector<float> skills, int matches) {
  BalancePlan plan;
  plan.stages = std::move(stages);
  plan.skills = std::move(skills);
  plan.matchesPerCell = matches;
  return plan;
}

// One cell: a 6-0 win in three sets, a 1-7 loss in four, a 5-5 draw in five and a match stuck in
// its first set. The stuck match counts only as unfinished.
class OneCell : public ::testing::Test {
 protected:
  BalanceReport report{Plan({2}, {0.95f}, 4),
                       {Sheet("win", Repeat({10, 8}, 9), {6, 0}), Sheet("lose", Repeat({7, 9}, 12), {1, 7}),
                        Sheet("draw", Repeat({9, 9}, 15), {5, 5}), Sheet("unfinished", Repeat({0, 0}, 2))}};
  const CellTally& cell = report.cell(0, 0);
};

TEST_F(OneCell, CountsEveryOutcomeAndRatesThemOverAllMatches) {
  EXPECT_EQ(cell.stage, 2);
  EXPECT_EQ(cell.matches, 4);
  EXPECT_EQ(cell.wins, 1);
  EXPECT_EQ(cell.losses, 1);
  EXPECT_EQ(cell.draws, 1);
  EXPECT_EQ(cell.unfinished, 1);
  EXPECT_DOUBLE_EQ(cell.Rate(cell.wins), 0.25);
  EXPECT_DOUBLE_EQ(cell.Rate(cell.unfinished), 0.25);
}

TEST_F(OneCell, TalliesTheSetsShotAndTheFinalSetPoints) {
  EXPECT_EQ(cell.endedAfterSets, (std::map<int, int>{{3, 1}, {4, 1}, {5, 1}}));
  EXPECT_EQ(cell.finalSetPoints, (std::map<std::pair<int, int>, int>{{{6, 0}, 1}, {{1, 7}, 1}, {{5, 5}, 1}}));
}

TEST_F(OneCell, HistogramsHoldEveryArrowOfTheFinishedMatches) {
  EXPECT_EQ(cell.player.counts, (std::array<long long, 11>{0, 0, 0, 0, 0, 0, 0, 12, 0, 15, 9}));
  EXPECT_EQ(cell.computer.counts, (std::array<long long, 11>{0, 0, 0, 0, 0, 0, 0, 0, 9, 27, 0}));
  EXPECT_EQ(cell.player.arrows(), 36);
  EXPECT_DOUBLE_EQ(cell.player.mean(), (12 * 7 + 15 * 9 + 9 * 10) / 36.0);
}

TEST_F(OneCell, TheJsonCarriesTheSameNumbers) {
  nlohmann::json j = report.ToJson();
  ASSERT_EQ(j["cells"].size(), 1u);
  const nlohmann::json& c = j["cells"][0];
  EXPECT_EQ(c["skill"].dump(), "0.95");  // as it was asked for, not as a float holds it
  EXPECT_EQ(c["wins"], 1);
  EXPECT_EQ(c["unfinished"], 1);
  EXPECT_DOUBLE_EQ(c["winRate"].get<double>(), 0.25);
  EXPECT_EQ(c["endedAfterSets"], (nlohmann::json{{"3", 1}, {"4", 1}, {"5", 1}}));
  EXPECT_EQ(c["finalSetPoints"], (nlohmann::json{{"6-0", 1}, {"1-7", 1}, {"5-5", 1}}));
  EXPECT_EQ(c["playerArrows"]["counts"][10], 9);
  EXPECT_EQ(j["byStage"][0]["computerArrows"]["counts"][9], 27);
}

TEST(BalanceReport, SheetsGoToTheirCellsInThePlansOrderAndTheComputersArrowsPoolByStage) {
  // Two stages by two skills, two matches each: only stage 4 at skill 1 is won, and every cell's
  // computer shoots its own score.
  BalancePlan plan = Plan({0, 4}, {0.5f, 1.0f}, 2);
  std::vector<game::ScoreSheet> sheets;
  for (int computerScore : {3, 4, 5, 6})
    for (int m = 0; m < 2; ++m)
      sheets.push_back(computerScore == 6 ? Sheet("win", Repeat({10, computerScore}, 9), {6, 0})
                                          : Sheet("lose", Repeat({0, computerScore}, 9), {0, 6}));
  BalanceReport report(plan, sheets);
  EXPECT_EQ(report.cell(0, 0).losses, 2);
  EXPECT_EQ(report.cell(1, 0).losses, 2);
  EXPECT_EQ(report.cell(1, 1).stage, 4);
  EXPECT_FLOAT_EQ(report.cell(1, 1).skill, 1.0f);
  EXPECT_EQ(report.cell(1, 1).wins, 2);
  EXPECT_EQ(report.cell(0, 1).computer.counts[4], 18);
  ArrowHistogram stage4 = report.ComputerArrows(1);
  EXPECT_EQ(stage4.counts[5], 18);
  EXPECT_EQ(stage4.counts[6], 18);
  EXPECT_EQ(stage4.arrows(), 36);
}

TEST(BalanceReport, EvenOddsSkillIsReadBetweenTheSkillsAroundAWinRateOfOneHalf) {
  struct Case {
    std::vector<int> winsOfFour;  // at skills 0.5, 0.7, 0.9
    std::optional<float> skill;
  };
  const Case cases[] = {
      {{0, 1, 4}, 0.76667f},      // 25% to 100%: a third of the way from 0.7 to 0.9
      {{0, 0, 2}, 0.9f},          // exactly one half at 0.9
      {{0, 2, 4}, 0.7f},          // exactly one half at 0.7
      {{3, 4, 4}, 0.5f},          // already past it at the lowest skill
      {{0, 1, 1}, std::nullopt},  // never
      {{1, 0, 4}, 0.8f},          // 0% to 100%: half way; the dip below does not count
  };
  for (const Case& c : cases) {
    std::vector<game::ScoreSheet> sheets;
    for (int wins : c.winsOfFour)
      for (int m = 0; m < 4; ++m) sheets.push_back(m < wins ? Sheet("win", Repeat({9, 8}, 9), {6, 0}) : Sheet("lose", Repeat({8, 9}, 9), {0, 6}));
    BalanceReport report(Plan({0}, {0.5f, 0.7f, 0.9f}, 4), sheets);
    std::optional<float> skill = report.EvenOddsSkill(0);
    ASSERT_EQ(skill.has_value(), c.skill.has_value()) << ::testing::PrintToString(c.winsOfFour);
    if (skill) {
      EXPECT_NEAR(*skill, *c.skill, 1e-5) << ::testing::PrintToString(c.winsOfFour);
    }
  }
}

TEST(BalanceReport, FinalSetPointLinesRunFromThePlayersBestToItsWorst) {
  BalanceReport report(Plan({0, 1}, {0.7f}, 3),
                       {Sheet("lose", Repeat({0, 9}, 9), {0, 6}), Sheet("draw", Repeat({9, 9}, 15), {5, 5}),
                        Sheet("win", Repeat({9, 8}, 12), {7, 1}), Sheet("win", Repeat({9, 8}, 9), {6, 0}),
                        Sheet("win", Repeat({9, 8}, 15), {6, 4}), Sheet("lose", Repeat({0, 9}, 9), {0, 6})});
  EXPECT_EQ(report.FinalSetPointLines(), (std::vector<std::pair<int, int>>{{7, 1}, {6, 0}, {6, 4}, {5, 5}, {0, 6}}));
}

TEST(WilsonInterval, MatchesTheTextbookBoundsAndIsExactAtNoneAndAll) {
  struct Case {
    int count, total;
    double low, high;
  };
  const Case cases[] = {{0, 10, 0.0, 0.27753}, {5, 10, 0.23659, 0.76341}, {10, 10, 0.72247, 1.0}, {100, 200, 0.43136, 0.56864}};
  for (const Case& c : cases) {
    auto [low, high] = WilsonInterval(c.count, c.total);
    EXPECT_NEAR(low, c.low, 1e-5) << c.count << " of " << c.total;
    EXPECT_NEAR(high, c.high, 1e-5) << c.count << " of " << c.total;
  }
  EXPECT_EQ(WilsonInterval(0, 10).first, 0.0);
  EXPECT_EQ(WilsonInterval(10, 10).second, 1.0);
}

}  // namespace
}  // namespace balance

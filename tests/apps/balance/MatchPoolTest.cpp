#include "apps/balance/MatchPool.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "apps/balance/BalanceReport.h"
#include "tests/support/TempFolder.h"

namespace balance {
namespace {

// The easiest and the hardest stage, a middling and a steady archer, one match each, at the
// frame time the game's match tests use (the match-end rule does not depend on it).
BalancePlan SmallPlan(uint64_t seed) {
  BalancePlan plan;
  plan.stages = {0, 4};
  plan.skills = {0.7f, 1.0f};
  plan.matchesPerCell = 1;
  plan.seed = seed;
  plan.frameTime = 0.05f;
  return plan;
}

std::string Report(const BalancePlan& plan, int threads) {
  testsupport::TempFolder saves;
  return BalanceReport(plan, MatchPool(threads, saves.path()).Play(plan)).ToJson().dump(2);
}

TEST(BalancePlan, MatchNOfEveryCellSharesItsSeedAndNoOtherMatchDoes) {
  BalancePlan plan = SmallPlan(7);
  plan.matchesPerCell = 3;
  std::set<uint64_t> seeds;
  for (size_t m = 0; m < plan.matchCount(); ++m) {
    EXPECT_EQ(plan.Match(m).seed, plan.Match(m % 3).seed) << "match " << m;
    seeds.insert(plan.Match(m).seed);
  }
  EXPECT_EQ(seeds.size(), 3u);
  EXPECT_EQ(plan.Match(5).stage, 0);
  EXPECT_FLOAT_EQ(plan.Match(5).skill, 1.0f);
  EXPECT_EQ(plan.Match(6).stage, 4);
  plan.seed = 8;
  EXPECT_FALSE(seeds.contains(plan.Match(0).seed));
}

// The same seed gives the same report on one thread and on four, and the matches, won ones too,
// save nothing into the player's own data folder.
TEST(MatchPool, TheSameSeedGivesTheSameReportWhateverTheThreadsAndLeavesThePlayersSavesAlone) {
  testsupport::TempFolder home;
  ::setenv("ARCHERY_DATA_DIR", home.path().c_str(), 1);
  const std::string alone = Report(SmallPlan(11), 1);
  EXPECT_EQ(Report(SmallPlan(11), 4), alone);
  EXPECT_NE(Report(SmallPlan(12), 4), alone);
  ::unsetenv("ARCHERY_DATA_DIR");

  nlohmann::json report = nlohmann::json::parse(alone);
  int played = 0;
  for (const auto& cell : report["cells"]) played += cell["matches"].get<int>() - cell["unfinished"].get<int>();
  EXPECT_EQ(played, 4);
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

}  // namespace
}  // namespace balance

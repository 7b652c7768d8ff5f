#include "game/autoplay/AutoPlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PersistentData.h"
#include "game/content/Content.h"
#include "tests/game/match/RangeFixture.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

// Nothing in the match-end rule depends on the frame rate; frames of 0.05 s play a whole match in
// fewer than half the frames the game's usual 0.02 s would take.
constexpr float kMatchFrame = 0.05f;

ScoreSheet PlayWholeMatch(int stage, uint64_t seed) {
  testsupport::TempFolder folder;
  engine::World world;
  world.Service<engine::PersistentData>().SetOverride(folder.path());
  content::Install(world);
  return RunAutoPlay(world, {.stage = stage, .seed = seed, .frameTime = kMatchFrame});
}

// The rule, written out again from the table of set points after each set.
std::string Verdict(int P, int C, int arrow) {
  if (arrow == 9 && std::abs(P - C) == 6) return P > C ? "win" : "lose";
  if (arrow == 12 && std::abs(P - C) >= 3) return P > C ? "win" : "lose";
  if (arrow == 15) return P > C ? "win" : P < C ? "lose" : "draw";
  return "";
}

// A match played by the automatic archer runs set after set until the match-end rule ends it, and
// the sheet's sets and result agree with that rule.
void ExpectEndedByTheRule(const ScoreSheet& sheet) {
  ASSERT_NE(sheet.result, "unfinished");
  ASSERT_FALSE(sheet.sets.empty());
  EXPECT_EQ(sheet.ends.size(), 3 * sheet.sets.size());
  for (auto [player, cpu] : sheet.ends) {
    EXPECT_TRUE(player >= 0 && player <= 10 && cpu >= 0 && cpu <= 10);
  }
  for (size_t i = 0; i < sheet.sets.size(); ++i) {
    const ScoreSheet::Set& s = sheet.sets[i];
    EXPECT_EQ(s.playerSet + s.cpuSet, 2 * static_cast<int>(i + 1));
    std::string verdict = Verdict(s.playerSet, s.cpuSet, 3 * static_cast<int>(i + 1));
    if (i + 1 < sheet.sets.size()) {
      EXPECT_EQ(verdict, "") << "the match went on past set " << i + 1;
    } else {
      EXPECT_EQ(verdict, sheet.result) << "the match ended after set " << i + 1;
    }
  }
}

class WholeMatch : public ::testing::TestWithParam<int> {};

TEST_P(WholeMatch, EndsByTheMatchEndRule) {
  engine::LogCapture log;
  ExpectEndedByTheRule(PlayWholeMatch(GetParam(), 100 + static_cast<uint64_t>(GetParam())));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

INSTANTIATE_TEST_SUITE_P(Stages0To3, WholeMatch, ::testing::Range(0, 4));

// The last stage is played twice: it ends by the rule, and the same seed gives the same sheet.
TEST(AutoPlay, TheLastStageEndsByTheRuleAndItsSeedReplaysTheSameSheet) {
  ScoreSheet first = PlayWholeMatch(4, 104);
  ExpectEndedByTheRule(first);
  EXPECT_EQ(PlayWholeMatch(4, 104).ToJson(), first.ToJson());
  // The sheet tells how long the match ran: its frames, and the game seconds they made.
  EXPECT_GT(first.frames, 0);
  EXPECT_NEAR(first.simulatedSeconds, static_cast<double>(first.frames) * kMatchFrame, 1e-3);
  EXPECT_NE(first.ToText().find("Frames: " + std::to_string(first.frames) + " ("), std::string::npos);
}

}  // namespace
}  // namespace game

#include "game/match/CPU_Ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/Animator.h"
#include "tests/game/match/RangeFixture.h"

namespace game {
namespace {

using testing::Range;

// Many draws of the computer's aim point: all inside the stage's square, and the square filled.
TEST(ComputerAim, TheAimSquareNarrowsWithTheStageAndIsPointSixteenWithoutTheAppState) {
  struct Case {
    std::optional<int> stage;
    float half;
  };
  for (Case c : {Case{0, 0.24f}, Case{1, 0.20f}, Case{2, 0.16f}, Case{3, 0.12f}, Case{4, 0.08f},
                 Case{std::nullopt, 0.16f}}) {
    SCOPED_TRACE(c.stage ? *c.stage : -1);
    Range range({.stage = c.stage, .seed = 40u + static_cast<unsigned>(c.stage.value_or(9))});
    CPU_Ctrl& cpu = range.cpu();
    float largest = 0;
    for (int draw = 0; draw < 500; ++draw) {
      cpu.ResetTrajectory();
      engine::Vector3 p = cpu.trans_Trajectory->localPosition();
      ASSERT_LE(std::abs(p.x), c.half + 1e-6f);
      ASSERT_LE(std::abs(p.y), c.half + 1e-6f);
      EXPECT_EQ(p.z, 0.0f);
      largest = std::max({largest, std::abs(p.x), std::abs(p.y)});
    }
    EXPECT_GT(largest, 0.98f * c.half);
  }
}

int CpuArrows(Range& range) {
  int n = 0;
  for (ArrowCtrl* arrow : range.Arrows()) n += arrow->playerNum == 1;
  return n;
}

// Holding the arrow until the clock comes down to 1.0 lets the computer go: it shoots 2.8 s later
// with the player's arrow still on the string.
TEST(ComputerTurn, GoesAheadOnceTheClockPassesOneWhileThePlayerStillHolds) {
  Range range;
  GameManager& gm = range.gm();
  ASSERT_TRUE(range.StartMatch());
  ASSERT_TRUE(range.TakeArrow());
  auto nearlyOne = [&] { return gm.currentState != GameManager::State::Red && gm.currentTime <= 1.1f; };
  ASSERT_GT(range.StepUntil(nearlyOne, 1200), 0);
  EXPECT_FALSE(gm.isHitTarget);
  EXPECT_EQ(CpuArrows(range), 0);

  ASSERT_GT(range.StepUntil([&] { return gm.currentTime <= 1.0f; }, 10), 0);
  EXPECT_TRUE(gm.isHitTarget);
  float clockAtOne = gm.currentTime;
  ASSERT_GT(range.StepUntil([&] { return CpuArrows(range) == 1; }, 200), 0);
  EXPECT_NEAR(clockAtOne - gm.currentTime, 2.8f, 0.03f);
  EXPECT_TRUE(range.player().isHold);
  EXPECT_FALSE(range.player().isFire);
}

// Even with every other gate open (its own draw allowed, the player's turn over), the computer
// does not draw or shoot until the player has an arrow on the string.
TEST(ComputerTurn, NeverShootsWhileThePlayerHasNoArrowOnTheString) {
  Range range;
  GameManager& gm = range.gm();
  ASSERT_TRUE(range.StartMatch());
  gm.isStart = true;
  gm.isHitTarget = true;
  range.PressTrigger();  // away from the quiver: the body draws, nothing is nocked
  range.Step();
  ASSERT_TRUE(range.player().isTrigger);
  ASSERT_FALSE(range.player().isHold);
  ASSERT_TRUE(range.cpu().isHold);
  range.cpu().anim_CPU->ClearFiredTriggers();
  range.StepSeconds(20);
  EXPECT_EQ(CpuArrows(range), 0);
  EXPECT_TRUE(range.cpu().anim_CPU->firedTriggers().empty());

  // The same moment with an arrow nocked: the computer starts at its next look.
  range.ReleaseTrigger();
  range.Step();
  ASSERT_TRUE(range.TakeArrow());
  range.StepSeconds(0.7f);
  EXPECT_EQ(range.cpu().anim_CPU->firedTriggers(), std::vector<std::string>{"Charge"});
}

}  // namespace
}  // namespace game

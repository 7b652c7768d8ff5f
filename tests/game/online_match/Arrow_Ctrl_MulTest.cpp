// Arrows, targets and quivers of the online range on both headsets: each headset scores only its
// own player's target, a copy that stops ends the turn everywhere, the rings keep their bounds,
// and the quivers fill and empty alike on both headsets.
#include "game/online_match/Arrow_Ctrl_Mul.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/online_match/OnlineMatch.h"

namespace game {
namespace {

using testing::OnlineHeadset;
using testing::OnlineMatch;
using testing::Shot;
constexpr auto P1 = E_Player::player_1;
constexpr auto P2 = E_Player::player_2;

TEST_F(OnlineMatch, RingsIncludeTheirOuterRadiusAndAHitOutsideRingOneKeepsItsTrueDistance) {
  struct Case {
    float distance;
    int ring;
  };
  master.Run([&] {
    Target_Ctrl_Mul& target = *master.gm().target_Ctrl[0];
    const engine::Vector3 centre = target.transform().position();
    // Along the face's x axis, where the rings' edge markers lie, so an edge is met exactly.
    for (Case c : {Case{0, 10}, Case{0.061f, 10}, Case{0.0611f, 9}, Case{0.305f, 6}, Case{0.61f, 1}, Case{0.62f, 0}}) {
      target.HitTarget(true, centre + engine::Vector3{c.distance, 0, 0}, false);
      EXPECT_EQ(target.score, c.ring) << c.distance;
      EXPECT_NEAR(target.goDistance, c.distance, 1e-6f);
    }
  });
}

TEST_F(OnlineMatch, AnArrowInTheCentreScoresTenOnBothBoardsAndLeavesAHitMarkOnBoth) {
  StepUntil([&] { return TurnOpen(); });
  Launch(P1, OnTarget(0, 0));
  StepUntil([&] { return master.gm().shotCount == 1 && other.gm().shotCount == 1; }, 5);
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().text_ScoreDisplay_Player_1[0]->text(), "10") << h->world.name();
    EXPECT_NE(h->world.Find("ShotPointCircle(Clone)"), nullptr) << h->world.name();
  }
  StepSeconds(1.5f);
  EXPECT_EQ(master.achievement("tenRing"), 1);
  EXPECT_EQ(other.achievement("tenRing"), 0);
}

TEST_F(OnlineMatch, PlayerTwosArrowOnPlayerOnesTargetScoresForNobody) {
  Play(Shot::Miss());
  StepUntil([&] { return TurnOpen(); });
  ASSERT_EQ(master.gm().whatPlayer, P2);
  Launch(P2, OnTarget(0, 0));
  StepUntil([&] { return master.gm().shotCount == 2 && other.gm().shotCount == 2; }, 5);
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().score_Player_2, 0) << h->world.name();
    EXPECT_EQ(h->gm().target_Ctrl[0]->score, 0) << "the end of the turn clears it on " << h->world.name();
    EXPECT_EQ(h->world.Find("ShotPointCircle(Clone)"), nullptr) << "no hit mark of the shooter's on " << h->world.name();
  }
}

TEST_F(OnlineMatch, AnArrowLeavingTheRangeIsGoneAtOnceAndEndsTheTurnWithNothing) {
  StepUntil([&] { return TurnOpen(); });
  Launch(P1, {-1.6f, 40, 56});
  StepUntil([&] { return master.gm().shotCount == 1 && other.gm().shotCount == 1; }, 5);
  // The other headset's copy flies on until it meets the volume's edge there too.
  StepUntil([&] { return !master.world.Find("Arrow_Mul(Clone)") && !other.world.Find("Arrow_Mul(Clone)"); }, 1);
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().score_Player_1, 0) << h->world.name();
    EXPECT_EQ(h->world.Find("Arrow_Mul(Clone)"), nullptr) << h->world.name();
  }
}

TEST_F(OnlineMatch, QuiversFillOneArrowASecondAndATimedOutTurnHidesTheShootersNextArrow) {
  // Each headset fills its own player's quiver; both headsets show both.
  StepUntil([&] { return master.ui().isFinishStartUI && other.ui().isFinishStartUI; });
  StepSeconds(1.05f);
  for (OnlineHeadset* h : both)
    for (size_t p = 0; p < 2; ++p) EXPECT_EQ(VisibleQuiverArrows(*h, p), 1) << h->world.name() << " quiver " << p;
  StepSeconds(2);
  for (OnlineHeadset* h : both)
    for (size_t p = 0; p < 2; ++p) EXPECT_EQ(VisibleQuiverArrows(*h, p), 3) << h->world.name() << " quiver " << p;
  StepUntil([&] { return TurnOpen(); });
  StepUntil([&] { return master.gm().shotCount == 1 && other.gm().shotCount == 1; }, 22);
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(VisibleQuiverArrows(*h, 0), 2) << h->world.name();
    EXPECT_EQ(VisibleQuiverArrows(*h, 1), 3) << h->world.name();
  }
}

}  // namespace
}  // namespace game

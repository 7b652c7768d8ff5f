// The online archer driven through its trigger on its own headset: a full draw launches the same
// arrow on both headsets and scores it once, an early release puts the arrow back, and a press
// out of turn does nothing.
#include "game/online_match/Player_Ctrl_Mul.h"

#include <gtest/gtest.h>

#include "tests/game/online_match/OnlineMatch.h"

namespace game {
namespace {

using testing::OnlineHeadset;
using testing::OnlineMatch;
constexpr auto P1 = E_Player::player_1;
constexpr auto P2 = E_Player::player_2;

// Null when this headset has no object of that name or the object carries no arrow component, so
// callers must check before they read its fields.
Arrow_Ctrl_Mul* FlyingArrow(OnlineHeadset& h, const char* name) {
  engine::GameObject* arrow = h.world.Find(name);
  return arrow ? arrow->GetComponent<Arrow_Ctrl_Mul>() : nullptr;
}

TEST_F(OnlineMatch, AFullDrawLaunchesTheSameArrowOnBothHeadsetsAndItScoresOnce) {
  StepUntil([&] { return TurnOpen(); });
  // Wind would bend the flight, and the test expects a full 10 from an arrow aimed at the centre.
  StillAir();
  master.input().Press();
  // isOnceTwinkle stands for the full draw here: a release before it is set puts the arrow back
  // instead of launching it. The wait is capped at 3 s, 60 frames of 0.05 s.
  StepUntil([&] { return ArcherOf(P1).isOnceTwinkle; }, 3);
  EXPECT_FALSE(master.ui().isOpenTurnUI) << "the first draw closes the turn panel";
  EXPECT_FALSE(other.ui().isOpenTurnUI);
  // No Step may come between aiming and releasing, or the arms are posed again and the bow leaves
  // its aim.
  master.AimBows();
  master.input().Release();
  // Two frames let the release reach both headsets while the arrow is still in the air to be
  // found.
  Step(2);
  Arrow_Ctrl_Mul* mine = FlyingArrow(master, "Arrow_Mul(Clone)");
  Arrow_Ctrl_Mul* theirs = FlyingArrow(other, "Arrow_Mul(Clone)");
  ASSERT_TRUE(mine && theirs);
  EXPECT_TRUE(mine->IsMine);
  EXPECT_FALSE(theirs->IsMine);
  EXPECT_NEAR((mine->startVeloc - theirs->startVeloc).magnitude(), 0, 1e-3f) << "the same draw strength on both";
  EXPECT_NEAR((mine->hitPoint - theirs->hitPoint).magnitude(), 0, 1e-4f) << "the same aim point on both";
  // Both copies of the arrow fly and land, but only one may count: a hit scored by each copy would
  // make 20 here instead of 10.
  StepUntil([&] { return master.gm().shotCount == 1 && other.gm().shotCount == 1; }, 5);
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().score_Player_1, 10) << h->world.name();
    EXPECT_EQ(h->gm().score_Player_2, 0) << h->world.name();
  }
  EXPECT_EQ(other.gm().player_Ctrl->currentForce, 0);
}

TEST_F(OnlineMatch, AReleaseBeforeFullDrawIsNoShotAndPutsTheArrowBackOnBothHeadsets) {
  // Three visible arrows are the baseline for the counts below: 3, then 2 while one is held, then
  // 3 again.
  StepUntil([&] { return VisibleQuiverArrows(master, 0) == 3 && VisibleQuiverArrows(other, 0) == 3; });
  StepUntil([&] { return TurnOpen(); });
  master.input().Press();
  Step(3);
  for (OnlineHeadset* h : both) EXPECT_EQ(VisibleQuiverArrows(*h, 0), 2) << "taken, on " << h->world.name();
  // With the 3 frames above, the trigger is held for about 1.15 s, which is still short of a full
  // draw.
  StepSeconds(1);
  master.input().Release();
  Step(3);
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(VisibleQuiverArrows(*h, 0), 3) << "put back, on " << h->world.name();
    EXPECT_EQ(h->world.Find("Arrow_Mul(Clone)"), nullptr) << h->world.name();
    EXPECT_TRUE(h->gm().isSetStart) << "the turn goes on, on " << h->world.name();
  }
  EXPECT_FALSE(ArcherOf(P1).isCatchArrow);
}

TEST_F(OnlineMatch, APressOutOfTurnDoesNothing) {
  StepUntil([&] { return TurnOpen(); });
  // Player 1 opens the match. If player 2 did, the press below would be a legal draw and the test
  // would prove nothing, so this stops it.
  ASSERT_EQ(master.gm().whatPlayer, P1);
  other.input().Press();
  // Held for 50 frames, over twice as long as in the early release test, so a draw begun by
  // mistake has time to show.
  StepSeconds(2.5f);
  other.input().Release();
  Step(2);
  EXPECT_FALSE(ArcherOf(P2).isCatchArrow);
  for (OnlineHeadset* h : both) EXPECT_EQ(h->world.Find("Arrow_Mul2(Clone)"), nullptr) << h->world.name();
  // Player 2's quiver as the master sees it: no arrow was taken there either.
  EXPECT_EQ(VisibleQuiverArrows(master, 1), 3);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Six arrows shot through the triggers, on a still day, both archers at their targets' centres.
TEST_F(OnlineMatch, AWholeSetShotThroughTheTriggersEndsTheSameOnBothHeadsets) {
  // Three arrows for each archer. The shooter is read from the match at each turn, so the loop
  // does not depend on who opens.
  for (int shot = 0; shot < 6; ++shot) {
    StepUntil([&] { return TurnOpen(); });
    // Repeated for every arrow, because the calm holds for only a few seconds.
    StillAir();
    OnlineHeadset& h = Of(master.gm().whatPlayer);
    // Taken before the press, since the wait below ends when this number changes. It combines
    // setCount and shotCount, so an arrow that closes the set can be noticed too.
    const int before = Resolved(master);
    h.input().Press();
    StepUntil([&] { return h.gm().player_Ctrl->isOnceTwinkle; }, 3);
    h.AimBows();
    h.input().Release();
    StepUntil([&] { return Resolved(master) != before && Resolved(other) == Resolved(master); }, 5);
  }
  // Three tens each make 30 to 30, and a tied set gives both players one set point. This is read
  // as soon as the sixth arrow resolves, with no further frames, while both quivers are still
  // empty.
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().setScore_Player_1, 1) << h->world.name();
    EXPECT_EQ(h->gm().setScore_Player_2, 1) << h->world.name();
    EXPECT_EQ(h->gm().text_ScoreDisplay_Player_1[0]->text(), "30") << h->world.name();
    EXPECT_EQ(h->gm().text_ScoreDisplay_Player_2[0]->text(), "30") << h->world.name();
    EXPECT_EQ(VisibleQuiverArrows(*h, 0), 0) << h->world.name();
    EXPECT_EQ(VisibleQuiverArrows(*h, 1), 0) << h->world.name();
  }
}

}  // namespace
}  // namespace game

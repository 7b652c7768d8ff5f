// The online match played by two headsets on one loopback room service, every rule looked at on
// both: the set rules and the end of the match, the shoot-off, the shot clock, the turn order,
// the reports, an opponent who leaves and a headset that is put down for a while.
#include "game/online_match/GameManager_Mul.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/FullBodyIK.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadsetRig.h"
#include "tests/game/online_match/OnlineMatch.h"

namespace game {
namespace {

using testing::OnlineHeadset;
using testing::Shot;
using testing::OnlineMatch;
// Plays matches on two stepped headset worlds and compares the match state that each one's
// GameManager_Mul holds. Arrows and whole sets go through the fixture's Play, PlayEither and
// PlaySetWonBy, and a test that reads whose turn it is first waits for TurnOpen. Checks loop over
// `both`, since a rule that holds on one headset may not have reached the other. Tests of leaving
// or pausing narrow `stepped` to one headset, so the other's world stands still until it is put
// back.
constexpr auto P1 = E_Player::player_1;
constexpr auto P2 = E_Player::player_2;

// One whole match as data. `sets` and `pointsAfter` must have the same length: the test indexes
// both by set and takes the last pair as the final points. A won set adds 2 points and a tie 1 to
// both, so {3, 3} followed by a win for player 1 is {5, 3}.
struct MatchCase {
  const char* name;
  std::vector<std::optional<E_Player>> sets;  // each set's winner, nullopt for a tie
  std::vector<std::pair<int, int>> pointsAfter;  // set points after each set, player 1 first
  std::optional<std::pair<Shot, Shot>> shootOff;  // player 1's and player 2's arrows
  const char* masterSees;
  const char* otherSees;
  // Order does not matter here, as both lists are sorted before they are compared; a draw leaves
  // it empty.
  std::vector<std::string> records;
};

class WholeMatch : public testing::OnlineMatch, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(WholeMatch, EndsWhenTheLeadCanNoLongerBeCaughtAndBothHeadsetsAgree) {
  const MatchCase& c = GetParam();
  engine::LogCapture log;
  for (size_t s = 0; s < c.sets.size(); ++s) {
    SCOPED_TRACE("set " + std::to_string(s + 1));
    PlaySetWonBy(c.sets[s]);
    for (OnlineHeadset* h : both) {
      EXPECT_EQ(h->gm().setScore_Player_1, c.pointsAfter[s].first) << h->world.name();
      EXPECT_EQ(h->gm().setScore_Player_2, c.pointsAfter[s].second) << h->world.name();
    }
    // After a set that must not end the match, 3.5 s pass so that an end screen raised late would
    // still be caught. The last set skips this unless a shoot-off follows.
    if (s + 1 < c.sets.size() || c.shootOff) {
      StepSeconds(3.5f);
      EXPECT_FALSE(master.ui().isEndGame || other.ui().isEndGame) << "the match goes on";
    }
  }
  if (c.shootOff) {
    StepUntil([&] { return TurnOpen(); });
    for (OnlineHeadset* h : both) EXPECT_TRUE(h->gm().isShotOff) << h->world.name();
    // Both arrows are handed over on both turns, so the case need not know who opens the
    // shoot-off.
    PlayEither(c.shootOff->first, c.shootOff->second);
    PlayEither(c.shootOff->first, c.shootOff->second);
  }
  StepUntil([&] { return Over(); }, 10);
  EXPECT_EQ(master.result(), c.masterSees);
  EXPECT_EQ(other.result(), c.otherSees);
  for (OnlineHeadset* h : both) EXPECT_FALSE(h->gm().isGameStart) << h->world.name();
  // The records and achievements come after the end screen, so the log is read only once they have
  // had time to arrive.
  StepSeconds(1.5f);
  std::vector<std::string> records;
  // The prefix is 14 characters long, so what remains is the name and the outcome, such as "Alice
  // win".
  for (const auto& line : log.lines())
    if (line.text.rfind("Match record: ", 0) == 0) records.push_back(line.text.substr(14));
  std::vector<std::string> expected = c.records;
  std::sort(records.begin(), records.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(records, expected) << "each headset records its own player only";
  const bool masterWon = std::string(c.masterSees) == "WIN", otherWon = std::string(c.otherSees) == "WIN";
  EXPECT_EQ(master.achievement("onlineWin"), masterWon ? 1 : 0);
  EXPECT_EQ(other.achievement("onlineWin"), otherWon ? 1 : 0);
  // The points reported are the player's own set points, for the loser as well: 6-2 gives the
  // master 6 and the other 2. A shoot-off adds none, so both report 5 after it.
  EXPECT_EQ(master.achievement("matchPoints"), c.pointsAfter.back().first);
  EXPECT_EQ(other.achievement("matchPoints"), c.pointsAfter.back().second);
  EXPECT_TRUE(master.ui().ExitButton->activeSelf());
}

// The cases sit on both sides of the stopping rule, with five sets of 2 points at most. At 4-2 two
// sets are left and the trailing player can still pass, and at 5-3 the last set can still level at
// 5-5, so both go on. At 6-0 after three sets 4 points are left, and at 6-2 after four only 2, so
// both end. In the shoot-off the smaller distance wins, and a miss counted as 10 loses even to
// 0.6.
INSTANTIATE_TEST_SUITE_P(
    OnlineRules, WholeMatch,
    ::testing::Values(
        MatchCase{"SixNilAfterThree", {P1, P1, P1}, {{2, 0}, {4, 0}, {6, 0}}, {}, "WIN", "LOSE", {"Alice win", "Bob lose"}},
        MatchCase{"FourTwoGoesOnSixTwoEnds", {P1, P2, P1, P1}, {{2, 0}, {2, 2}, {4, 2}, {6, 2}}, {}, "WIN", "LOSE",
                  {"Alice win", "Bob lose"}},
        MatchCase{"FiveThreeGoesOnAndTheNearerShootOffArrowWins",
                  {P2, P1, std::nullopt, P1, P2},
                  {{0, 2}, {2, 2}, {3, 3}, {5, 3}, {5, 5}},
                  std::pair{Shot::At(0.2f), Shot::At(0.4f)}, "WIN", "LOSE", {"Alice win", "Bob lose"}},
        MatchCase{"AShootOffMissCountsTen",
                  {P1, P2, P1, P2, std::nullopt},
                  {{2, 0}, {2, 2}, {4, 2}, {4, 4}, {5, 5}},
                  std::pair{Shot::Miss(), Shot::At(0.6f)}, "LOSE", "WIN", {"Bob win", "Alice lose"}},
        MatchCase{"EqualShootOffDistancesDrawWithNoRecord",
                  {P1, P2, P1, P2, std::nullopt},
                  {{2, 0}, {2, 2}, {4, 2}, {4, 4}, {5, 5}},
                  std::pair{Shot::At(0.3f), Shot::At(0.3f)}, "DRAW", "DRAW", {}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(OnlineMatch, TheShootOffHasOneArrowEachAndTheBoardShowsEachDistanceWithTwoDecimals) {
  // Two sets each and a tie in the fifth make 5-5, the level score that leads to the shoot-off.
  for (auto winner : std::vector<std::optional<E_Player>>{P1, P2, P1, P2, std::nullopt}) PlaySetWonBy(winner);
  StepUntil([&] { return TurnOpen(); });
  for (OnlineHeadset* h : both)
    for (size_t p = 0; p < 2; ++p) EXPECT_EQ(VisibleQuiverArrows(*h, p), 1) << h->world.name() << " quiver " << p;
  // The call is made once per turn with both arrows. The miss has no distance of its own and
  // appears on the board as 10.00, beside player 2's 0.25.
  PlayEither(Shot::Miss(), Shot::At(0.25f));
  PlayEither(Shot::Miss(), Shot::At(0.25f));
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().text_ScoreDisplay_Player_1[5]->text(), "10.00") << h->world.name();
    EXPECT_EQ(h->gm().text_ScoreDisplay_Player_2[5]->text(), "0.25") << h->world.name();
  }
}

TEST_F(OnlineMatch, TheClockRunningOutScoresNothingAndPassesTheTurn) {
  StepUntil([&] { return TurnOpen(); });
  EXPECT_EQ(master.gm().whatPlayer, P1);
  StepSeconds(20.0f);
  for (OnlineHeadset* h : both) EXPECT_TRUE(h->gm().isSetStart) << "20 s of the 20.5 are not up on " << h->world.name();
  // The remaining half second of the clock has to run out and the result has to reach both
  // headsets within this limit. A turn lost to the clock counts as a shot, so shotCount goes to 1
  // although no arrow flew.
  StepUntil([&] { return master.gm().shotCount == 1 && other.gm().shotCount == 1; }, 1.5f);
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().score_Player_1, 0) << h->world.name();
    EXPECT_EQ(h->gm().text_ScoreDisplay_Player_1[0]->text(), "0") << h->world.name();
  }
  StepUntil([&] { return TurnOpen(); });
  EXPECT_EQ(master.gm().whatPlayer, P2);
  EXPECT_EQ(other.gm().whatPlayer, P2);
}

// An arrow that bounces on after it scored calls "TimeReset" again; heard late, after the next
// turn's clock was set, the call must not end that turn as it opens.
TEST_F(OnlineMatch, ALateTimeResetOfTheLastArrowLeavesTheNextTurnsClockRunning) {
  Play(Shot::Ring(8));
  StepSeconds(1.5f);  // the next shooter is chosen and its clock set 1 s after the score
  // The handler is called directly on one headset rather than sent, which places the late call
  // exactly after the new clock was set.
  other.Run([&] { other.gm().TimeReset_Func(0); });
  StepUntil([&] { return TurnOpen(); });
  StepSeconds(1.0f);
  for (OnlineHeadset* h : both) {
    EXPECT_TRUE(h->gm().isSetStart) << h->world.name();
    // About 19.5 of the 20.5 s should be left one second into the turn, so 18 leaves slack for
    // frames while a clock set to 0 would fail. The shot count of 1 shows that the turn was not
    // counted as used either.
    EXPECT_GT(h->gm().time, 18.0f) << h->world.name();
    EXPECT_EQ(h->gm().shotCount, 1) << h->world.name();
  }
}

TEST_F(OnlineMatch, ATenReportsTheTenRingAchievementOnlyOnTheShootersHeadset) {
  // Play returns who shot, which ties each ten to the headset expected to report it. After the
  // first ten the other headset must still have none, although it shows the same score.
  EXPECT_EQ(Play(Shot::Ring(10)), P1);
  StepSeconds(1.5f);
  EXPECT_EQ(master.achievement("tenRing"), 1);
  EXPECT_EQ(other.achievement("tenRing"), 0);
  EXPECT_EQ(Play(Shot::Ring(10)), P2);
  StepSeconds(1.5f);
  EXPECT_EQ(master.achievement("tenRing"), 1);
  EXPECT_EQ(other.achievement("tenRing"), 1);
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().score_Player_1, 10) << h->world.name();
    EXPECT_EQ(h->gm().score_Player_2, 10) << h->world.name();
  }
}

TEST_F(OnlineMatch, TheLoserOpensTheNextSetAndAfterATieThatSetsOpener) {
  std::vector<E_Player> openers;
  for (auto winner : std::vector<std::optional<E_Player>>{P1, std::nullopt, P2}) {
    StepUntil([&] { return TurnOpen(); });
    // The opener is noted before the set is played, because whatPlayer changes with the turns.
    // Player 1 opens and wins, so player 2 opens the second set; that one is tied, so player 2
    // opens again and wins, and player 1 opens the fourth.
    openers.push_back(master.gm().whatPlayer);
    EXPECT_EQ(other.gm().whatPlayer, master.gm().whatPlayer);
    PlaySetWonBy(winner);
  }
  StepUntil([&] { return TurnOpen(); });
  openers.push_back(master.gm().whatPlayer);
  EXPECT_EQ(openers, (std::vector<E_Player>{P1, P2, P2, P1}));
}

struct Leaving {
  const char* name;
  bool masterLeaves;  // the panel is the master's and leaves with it
};

class OpponentLeaves : public testing::OnlineMatch, public ::testing::WithParamInterface<Leaving> {};

// Two arrows are shot first, so the match is under way when one side goes. Both log lines are then
// expected although just one headset is still running: the one who stays records the leaver's loss
// along with its own win.
TEST_P(OpponentLeaves, MidSetTheOneWhoStaysWinsAtOnceRecordsBothAndGoesToTheLobbyAfterFiveSeconds) {
  engine::LogCapture log;
  Play(Shot::Ring(6));
  Play(Shot::Ring(8));
  OnlineHeadset& leaver = GetParam().masterLeaves ? master : other;
  OnlineHeadset& stayer = GetParam().masterLeaves ? other : master;
  leaver.Run([&] { leaver.session().Disconnect(); });
  // From here the leaver's world gets no more frames, so what follows is the work of the headset
  // that stayed.
  stepped = {&stayer};
  StepUntil([&] { return !stayer.gm().isGameStart; }, 1);
  // With the master gone there is no panel to read, and the win is shown by the records and the
  // achievement below instead.
  if (!GetParam().masterLeaves) {
    EXPECT_EQ(stayer.result(), "WIN");
  }
  EXPECT_FALSE(stayer.gm().trans_Cams->activeSelf());
  StepSeconds(1.5f);
  EXPECT_TRUE(log.Contains("Match record: Alice " + std::string(GetParam().masterLeaves ? "lose" : "win")));
  EXPECT_TRUE(log.Contains("Match record: Bob " + std::string(GetParam().masterLeaves ? "win" : "lose")));
  EXPECT_EQ(stayer.achievement("onlineWin"), 1);
  // 1.5 s and 3.3 s make 4.8 s since the match ended, still in the match scene; another 0.4 s
  // makes 5.2 s, past the five-second wait.
  StepSeconds(3.3f);
  EXPECT_EQ(stayer.scene(), "PlayGameMul");
  StepSeconds(0.4f);
  EXPECT_EQ(stayer.scene(), "Loading");
}

INSTANTIATE_TEST_SUITE_P(OnlineRules, OpponentLeaves,
                         ::testing::Values(Leaving{"PlayerTwoLeaves", false}, Leaving{"TheMasterLeaves", true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(OnlineMatch, AnOpponentLeavingAfterTheEndScreenChangesNothing) {
  engine::LogCapture log;
  // Three sets to player 2 make 0-6, so the master has already lost when its opponent disconnects.
  // A disconnect handled as in mid-match would turn that loss into a win.
  for (int s = 0; s < 3; ++s) PlaySetWonBy(P2);
  StepUntil([&] { return Over(); }, 10);
  other.Run([&] { other.session().Disconnect(); });
  stepped = {&master};
  // Seven seconds outlast the five after which a mid-match departure loads the lobby, so staying
  // in the scene shows that no such countdown was started.
  StepSeconds(7);
  EXPECT_EQ(master.result(), "LOSE");
  EXPECT_FALSE(master.ui().isLastEnd);
  EXPECT_EQ(master.scene(), "PlayGameMul");
  EXPECT_FALSE(log.Contains("Match record: Alice win"));
  EXPECT_EQ(master.achievement("onlineWin"), 0);
}

TEST_F(OnlineMatch, APauseShowsTheCountdownAndASecondPauseHasOnlyTheRestOfTheAllowance) {
  constexpr float frame = 0.02f;
  StepUntil([&] { return TurnOpen(); });
  auto& overlay = *master.gm().player_Ctrl->DisconnectCanvas;
  // The paused world is also left out of the stepping, as a headset that is put down runs no
  // frames; the seconds pass for the waiting master alone.
  auto pauseFor = [&](float seconds) {
    other.world.SetApplicationPaused(true);
    stepped = {&master};
    StepSeconds(seconds, frame);
  };
  // Both worlds step again for 0.2 s, so that the news of the return can reach the master before
  // anything is checked.
  auto resume = [&] {
    other.world.SetApplicationPaused(false);
    stepped = both;
    StepSeconds(0.2f, frame);
  };

  pauseFor(5);
  EXPECT_TRUE(overlay.activeSelf());
  EXPECT_TRUE(master.gm().isPauseNet);
  EXPECT_FLOAT_EQ(master.world.time().timeScale(), 0.01f);
  // Five seconds are gone from an allowance of 20. The count falls by the full five although the
  // time scale is 0.01, so it must not be driven by scaled time, which would have taken off a mere
  // 0.05.
  EXPECT_NEAR(master.gm().pauseCount, 15, 0.05f);
  // The text reads 14 while the count is within 0.05 of 15, so it is not rounded to the nearest
  // second.
  EXPECT_EQ(master.gm().player_Ctrl->Text_disconnectCount->text(), "14");
  resume();
  for (OnlineHeadset* h : both) {
    EXPECT_FLOAT_EQ(h->world.time().timeScale(), 1) << h->world.name();
    EXPECT_FALSE(h->gm().isPauseNet) << h->world.name();
    EXPECT_FALSE(h->gm().player_Ctrl->DisconnectCanvas->activeSelf()) << h->world.name();
  }
  EXPECT_FALSE(master.ui().isLastEnd);
  // Read after the resume, this shows that coming back does not refill the allowance.
  const float rest = master.gm().pauseCount;
  EXPECT_NEAR(rest, 15, 0.05f);

  pauseFor(0.1f);
  EXPECT_LT(master.gm().pauseCount, rest);
  // The two bounds catch both mistakes: a count that stands still stays at the rest, and one that
  // starts over jumps to nearly 20.
  EXPECT_GT(master.gm().pauseCount, rest - 0.2f) << "the second pause goes on from the rest";
  // With the 0.1 s already spent this makes 15.1 s, more than the roughly 15 s that were left.
  StepSeconds(15, frame);
  EXPECT_TRUE(master.ui().isLastEnd) << "the allowance is used up: the waiting headset wins";
  EXPECT_EQ(master.result(), "WIN");
  resume();
  // The returning headset learns of its loss by itself after the resume, so it gets 0.7 s in all
  // before its result is read.
  StepSeconds(0.5f, frame);
  EXPECT_TRUE(other.gm().isDisconnect);
  EXPECT_EQ(other.result(), "LOSE");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A score or clock call is the other headset's word: one for the wrong player or outside the
// match's ranges is refused on both headsets and changes nothing.
TEST_F(OnlineMatch, AScoreCallForTheOtherPlayerOrOutOfRangeIsRefusedEverywhere) {
  engine::LogCapture log;
  StepUntil([&] { return TurnOpen(); });
  // This call carries values that would be valid from player 1 and fails because player 2's
  // headset sends it. The next two come from player 1's own headset and fail on one value each, 11
  // for a ring that ends at 10 and then 6 in second place. Last comes a clock of 600, far above a
  // turn's 20.5 s.
  other.Run([&] { other.gm().pv->RPC("P1ScoreUp", engine::RpcTarget::AllBuffered, {10, 0, 0.0f}); });
  master.Run([&] { master.gm().pv->RPC("P1ScoreUp", engine::RpcTarget::AllBuffered, {11, 0, 0.0f}); });
  master.Run([&] { master.gm().pv->RPC("P1ScoreUp", engine::RpcTarget::AllBuffered, {5, 6, 0.0f}); });
  other.Run([&] { other.gm().pv->RPC("TimeReset", engine::RpcTarget::AllBuffered, {600}); });
  StepSeconds(0.5f);
  for (OnlineHeadset* h : both) {
    EXPECT_EQ(h->gm().shotCount, 0) << h->world.name();
    EXPECT_EQ(h->gm().score_Player_1, 0) << h->world.name();
    // A turn is open, so the clock is running and has no fixed value; staying at or under a full
    // turn's 20.5 s is enough to show that 600 was not taken.
    EXPECT_LE(h->gm().time, 20.5f) << h->world.name();
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "who is not player 1; refused"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "outside the match's ranges; refused"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Player 2's headset binds both avatars once both rigs exist; the buffered calls bind them on
// both headsets: each rig's archer plays its avatar's animator and the rig's hands are held at
// the avatar's focus points, from the frame after the body solver first poses the heads they hang on.
TEST_F(OnlineMatch, BothAvatarsAreBoundToTheirRigsOnBothHeadsets) {
  // The hands are placed from head bones that the solver has to pose first, so the check needs
  // this further frame.
  Step(1);
  for (OnlineHeadset* h : both) {
    h->Run([&] {
      GameManager_Mul& gm = h->gm();
      for (int p = 1; p <= 2; ++p) {
        engine::GameObject& rig = *h->world.Find("Player_Mul" + std::to_string(p) + "(Clone)");
        engine::GameObject& avatar = p == 1 ? *gm.Player01Avatar : *gm.Player02Avatar;
        EXPECT_EQ(rig.GetComponent<Player_Ctrl_Mul>()->anim.get(), avatar.GetComponent<engine::Animator>())
            << h->world.name() << " rig " << p;
        EXPECT_EQ(avatar.GetComponent<engine::Animator>()->runtimeAnimatorController(), gm.controller);
        const engine::Transform& focus =
            *avatar.transform().Find(std::string(testing::layout::kHeadBonePath) + "/Focus_LeftIK");
        const engine::Transform& hand = *rig.transform().Find("HandCenter/LeftHandIK");
        // The hand hangs under the rig and the focus point under the avatar's head bone, so the
        // two are compared by world position; their local positions have different parents.
        EXPECT_NEAR((hand.position() - focus.position()).magnitude(), 0, 1e-4f) << h->world.name() << " rig " << p;
      }
    });
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(OnlineMatch, EachHeadsetsTrackingPosesOnlyItsOwnRigsHead) {
  const auto headOf = [](OnlineHeadset& h, const char* rig) {
    return h.world.Find(rig)->transform().Find("Head")->localRotation();
  };
  // Taken before the master's tracking moves, as the value that player 2's rig must keep on this
  // headset.
  const engine::Quaternion before = headOf(master, "Player_Mul2(Clone)");
  master.world.Service<engine::HeadsetRig>().SetHeadPose(engine::Vector3::zero(), engine::Quaternion::Euler(0, 30, 0));
  Step(2);
  EXPECT_NEAR(headOf(master, "Player_Mul1(Clone)").eulerAngles().y, 30, 1e-3f);
  // Compared exactly, without a tolerance: nothing should write this rotation, so even a tiny
  // change means the master's tracking leaked into the other rig.
  EXPECT_EQ(headOf(master, "Player_Mul2(Clone)"), before);
}

// The avatars follow their rigs through their body solvers: at a turn's opening the shooter's
// keeps following and the watcher's stops, on both headsets, the watcher's own call a frame later.
TEST_F(OnlineMatch, AtATurnTheShootersAvatarFollowsItsRigAndTheWatchersStops) {
  StepUntil([&] { return TurnOpen(); });
  // The watcher's own call comes a frame after the turn opens, so reading at once could still find
  // its solver enabled; five frames leave room for it on both headsets.
  Step(5);
  ASSERT_EQ(master.gm().whatPlayer, E_Player::player_1);
  for (OnlineHeadset* h : both) {
    h->Run([&] {
      GameManager_Mul& gm = h->gm();
      auto& one = *gm.Player01Avatar->GetComponent<engine::FullBodyIK>();
      auto& two = *gm.Player02Avatar->GetComponent<engine::FullBodyIK>();
      EXPECT_TRUE(one.enabled()) << h->world.name();
      EXPECT_FALSE(two.enabled()) << h->world.name();
      engine::GameObject& rig = *h->world.Find("Player_Mul1(Clone)");
      // An enabled solver alone would not prove that the avatar follows the right rig, so its arm
      // and pelvis targets are checked to be the very transforms of player 1's rig in this
      // headset's world.
      EXPECT_EQ(one.leftArmTarget.get(), rig.transform().Find("HandCenter/LeftHandIK"));
      EXPECT_EQ(one.pelvisTarget.get(), rig.transform().Find("Head/HeadIK/PelvisIK"));
    });
  }
}

}  // namespace
}  // namespace game

#include "game/match/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/OnlineGamesService.h"
#include "engine/ui/Graphic.h"
#include "game/match/MatchAchievements.h"
#include "game/match/ScoreBoardCtrl.h"
#include "game/match/TargetCtrl.h"
#include "tests/game/match/RangeFixture.h"

namespace game {
namespace {

using engine::Vector3;
using testing::Range;

// The waits between arrows are not under test here; long frames get through them quickly.
constexpr float kLongFrame = 0.1f;

// One end as the match controller hears it: both arrows resolved with these scores.
void PlayEnd(Range& range, int player, int cpu) {
  GameManager& gm = range.gm();
  gm.isStart = true;
  gm.currentState = GameManager::State::Green;
  Vector3 at = gm.targetCtrl[0]->transform().position();
  gm.SetScoreCount(0, player, at, 0);
  gm.SetScoreCount(1, cpu, at, 0);
  int arrow = gm.arrowCount;
  ASSERT_GT(range.StepUntil([&] { return gm.isEnd || gm.arrowCount != arrow; }, 100, kLongFrame), 0);
}

// A set's score as three arrows of at most 10.
void PlaySet(Range& range, int player, int cpu) {
  for (int i = 0; i < 3; ++i) {
    int p = std::min(10, player), c = std::min(10, cpu);
    PlayEnd(range, p, c);
    player -= p;
    cpu -= c;
  }
}

bool Shown(const engine::Handle<engine::GameObject>& o) { return o && o->activeSelf(); }
bool Shown(const engine::Handle<engine::Text>& t) { return t && t->gameObject().activeSelf(); }

TEST(MatchSets, SetPointsFollowTheSetScoresAndLevelPointsAfterTheFifthSetAreADraw) {
  Range range;
  GameManager& gm = range.gm();
  struct Set {
    int player, cpu;
    int playerSet, cpuSet;
  };
  for (Set s : {Set{30, 29, 2, 0}, Set{28, 28, 3, 1}, Set{27, 30, 3, 3}, Set{28, 30, 3, 5}, Set{30, 28, 5, 5}}) {
    SCOPED_TRACE(::testing::Message() << "set " << gm.arrowCount / 3 + 1);
    EXPECT_FALSE(gm.isEnd);
    PlaySet(range, s.player, s.cpu);
    EXPECT_EQ(gm.playerSet, s.playerSet);
    EXPECT_EQ(gm.cpuSet, s.cpuSet);
    EXPECT_EQ(gm.scoreBoard[0]->setText->text(), std::to_string(s.playerSet));
    EXPECT_EQ(gm.scoreBoard[1]->setText->text(), std::to_string(s.cpuSet));
  }
  EXPECT_TRUE(gm.isEnd);
  EXPECT_EQ(gm.arrowCount, 15);
  WorldUICtrl2& ui = range.ui();
  EXPECT_TRUE(Shown(ui.text_draw[0]));
  EXPECT_FALSE(Shown(ui.text_win[0]));
  EXPECT_FALSE(Shown(ui.text_lose[0]));
  EXPECT_TRUE(Shown(ui.button[0]));
  EXPECT_FALSE(Shown(ui.button[1]));
  EXPECT_TRUE(Shown(ui.button[2]));
  // No sixteenth arrow and no next set.
  range.StepSeconds(10, kLongFrame);
  EXPECT_EQ(gm.arrowCount, 15);
  EXPECT_FALSE(gm.isStart);
  EXPECT_FALSE(gm.IsInvoking("DelayStart"));
}

TEST(MatchSets, ASixNilLeadEndsTheMatchAtArrowNineAndFiveOneGoesOn) {
  struct Case {
    int thirdPlayer, thirdCpu;
    bool ends;
  };
  for (Case c : {Case{30, 0, true}, Case{20, 20, false}}) {
    SCOPED_TRACE(c.ends);
    Range range({.stage = 2});
    GameManager& gm = range.gm();
    PlaySet(range, 30, 0);
    PlaySet(range, 30, 0);
    PlaySet(range, c.thirdPlayer, c.thirdCpu);
    EXPECT_EQ(gm.isEnd, c.ends);
    EXPECT_EQ(gm.arrowCount, c.ends ? 9 : 10);
    EXPECT_EQ(Shown(range.ui().button[1]), c.ends);  // the next stage, offered below stage 4
    EXPECT_EQ(Shown(range.ui().button[2]), c.ends);
    EXPECT_EQ(Shown(range.ui().text_win[0]), c.ends);  // a tied third set shows no win
  }
}

// A player who takes an arrow and never lets go is timed out on the first frame the clock reaches
// -2.0: that end scores 0 and the player is put back in play with the arrow gone.
TEST(MatchClock, AnArrowHeldUntilMinusTwoSecondsScoresNothing) {
  Range range;
  GameManager& gm = range.gm();
  ASSERT_TRUE(range.StartMatch());
  ASSERT_TRUE(range.TakeArrow());
  float before = 0;
  int frames = range.StepUntil(
      [&] {
        if (!gm.isStart) return true;
        before = gm.currentTime;
        return false;
      },
      2000);
  ASSERT_GT(frames, 0);
  EXPECT_GT(before, -2.0f);
  EXPECT_LE(before - testing::kFrame, -2.0f);
  EXPECT_NEAR(frames * testing::kFrame, 0.5f + 20.0f + 2.0f, 0.05f);
  EXPECT_EQ(gm.scoreArray[0][1], 0);
  EXPECT_EQ(gm.scoreArray[0][0], 0);
  EXPECT_FALSE(range.player().isHold);
  EXPECT_TRUE(range.player().isPlay());
  EXPECT_EQ(gm.currentTime, 0.5f);
  EXPECT_FALSE(Shown(gm.turnMy[0]));
  for (ArrowCtrl* arrow : range.Arrows()) EXPECT_EQ(arrow->playerNum, 1);
  ASSERT_GT(range.StepUntil([&] { return gm.arrowCount == 2; }, 300), 0);
}

// An end closes when both shooters are out of play at the same moment. The player is back in play
// 4 s after its arrow lands and the computer's arrow lands about 3.9 s after it, so a single slow
// frame while the computer waits (0.3 s, inside the engine's longest frame of 1/3 s) must not
// leave the end open for good: the player could then neither shoot again nor be timed out.
TEST(MatchClock, OneSlowFrameWhileTheComputerWaitsDoesNotStallTheMatch) {
  Range range;
  GameManager& gm = range.gm();
  ASSERT_TRUE(range.StartMatch());
  ASSERT_TRUE(range.TakeArrow());
  ASSERT_TRUE(range.DrawFull());
  range.ReleaseTrigger();
  ASSERT_GT(range.StepUntil([&] { return range.player().isFire && !range.player().isPlay(); }, 300), 0);
  range.StepSeconds(2.7f);
  range.Step(1, 0.3f);
  EXPECT_GT(range.StepUntil([&] { return gm.arrowCount == 2; }, 1500), 0)
      << "player in play " << range.player().isPlay() << ", computer in play " << gm.unitBase[1]->isPlay();
}

bool CpuArrowInFlight(Range& range) {
  for (ArrowCtrl* arrow : range.Arrows())
    if (arrow->playerNum == 1 && arrow->isPlay) return true;
  return false;
}

// After a time-out the computer's arrow of that end still lands, during the pause between ends;
// the next end must close only once the computer has shot and resolved its own arrow of it.
TEST(MatchClock, TheEndAfterATimeOutWaitsForTheComputersArrowOfThatEnd) {
  Range range;
  GameManager& gm = range.gm();
  ASSERT_TRUE(range.StartMatch());
  ASSERT_TRUE(range.TakeArrow());
  ASSERT_GT(range.StepUntil([&] { return !gm.isStart; }, 2000), 0);
  range.ReleaseTrigger();
  ASSERT_GT(range.StepUntil([&] { return gm.arrowCount == 2 && gm.isPlayGame; }, 400), 0);
  ASSERT_FALSE(CpuArrowInFlight(range));
  // The computer loosed just before the clock ran out; its arrow landed after, and scores nothing.
  EXPECT_EQ(gm.scoreArray[0][1], 0);
  EXPECT_EQ(gm.scoreArray[1][1], 0);
  EXPECT_EQ(gm.scoreArray[1][0], 0);

  engine::Animator& cpuBody = *range.cpu().anim_CPU;
  cpuBody.ClearFiredTriggers();
  ASSERT_TRUE(range.TakeArrow());
  ASSERT_TRUE(range.DrawFull());
  range.ReleaseTrigger();
  ASSERT_GT(range.StepUntil([&] { return !gm.isStart; }, 600), 0);
  const auto& fired = cpuBody.firedTriggers();
  EXPECT_NE(std::find(fired.begin(), fired.end(), "Shot"), fired.end()) << "the end closed before the computer shot";
  EXPECT_FALSE(CpuArrowInFlight(range));
  EXPECT_FALSE(gm.unitBase[1]->isPlay());
}

// The clock runs only while an arrow is on the string: before the first arrow, and between ends,
// a player who takes none is never timed out and nothing moves on.
TEST(MatchClock, APlayerWhoTakesNoArrowIsNeverTimedOut) {
  Range range;
  GameManager& gm = range.gm();
  ASSERT_TRUE(range.StartMatch());
  range.StepSeconds(30, kLongFrame);
  EXPECT_FALSE(gm.isStart);
  EXPECT_EQ(gm.arrowCount, 1);

  PlayEnd(range, 8, 9);
  ASSERT_EQ(gm.arrowCount, 2);
  range.StepSeconds(30, kLongFrame);
  EXPECT_TRUE(gm.isStart);
  EXPECT_EQ(gm.currentState, GameManager::State::Red);
  EXPECT_EQ(gm.currentTime, 0.5f);
  EXPECT_EQ(gm.arrowCount, 2);
  EXPECT_EQ(gm.scoreArray[0][0], 8);
}

// A ten by the player is cheered and counts once towards the ten-ring achievement; the computer's
// ten is neither, nor is anything short of a ten; the player's zero draws the groan.
TEST(MatchScores, OnlyThePlayersTenIsCheeredAndCountedTowardsTheTenRingAchievement) {
  struct Case {
    const char* what;
    int owner;
    float offset;
    bool cheer, ohh;
    int steps;
  };
  for (Case c : {Case{"player's ten", 0, 0.0f, true, false, 1}, Case{"computer's ten", 1, 0.0f, false, false, 0},
                 Case{"player's nine", 0, 0.1f, false, false, 0}, Case{"player's zero", 0, 0.7f, false, true, 0}}) {
    SCOPED_TRACE(c.what);
    Range range;
    GameManager& gm = range.gm();
    auto& service = range.world.Service<engine::OnlineGamesService>();
    service.SetSignedIn(true);
    Vector3 centre = gm.targetCtrl[static_cast<size_t>(c.owner)]->transform().position();
    gm.HitTarget(c.owner, centre + Vector3(c.offset, 0, 0));
    EXPECT_EQ(gm.audio_cheer->isPlaying(), c.cheer);
    EXPECT_EQ(gm.audio_ohh->isPlaying(), c.ohh);
    range.StepSeconds(2.5f);
    EXPECT_EQ(service.achievementSteps(MatchAchievements::TenRing(range.world)), c.steps);
  }
}

// The set winner's cell turns green when the computer's third arrow of the set is recorded, and
// not before; a tied set leaves both cells plain.
TEST(MatchScores, TheSetWinnersCellTurnsGreenWithTheComputersThirdArrow) {
  Range range;
  GameManager& gm = range.gm();
  Vector3 at = gm.targetCtrl[0]->transform().position();
  auto green = [&](int board, int cell) {
    auto& cells = gm.scoreBoard[static_cast<size_t>(board)]->cellMaterial;
    return static_cast<size_t>(cell) < cells.size() && cells[static_cast<size_t>(cell)] == gm.greenMaterial;
  };
  struct End {
    int arrow, player, cpu;
    int greenBoard;  // after the computer's arrow; -1 none
  };
  for (End e : {End{1, 10, 9, -1}, End{2, 10, 9, -1}, End{3, 10, 9, 0}, End{4, 7, 9, -1}, End{5, 7, 9, -1},
                End{6, 7, 9, 1}, End{7, 9, 8, -1}, End{8, 8, 9, -1}, End{9, 9, 9, -1}}) {
    SCOPED_TRACE(e.arrow);
    gm.arrowCount = e.arrow;
    int cell = (e.arrow - 1) / 3;
    gm.SetScoreCount(0, e.player, at, 0);
    EXPECT_FALSE(green(0, cell) || green(1, cell));
    gm.SetScoreCount(1, e.cpu, at, 0);
    EXPECT_EQ(green(0, cell), e.greenBoard == 0);
    EXPECT_EQ(green(1, cell), e.greenBoard == 1);
  }
}

// The perfect-set achievement is for a 6-0 win at arrow 9 with nine tens; a 6-2 win at arrow 12 whose
// first nine arrows were tens, or a 6-0 win with a nine in it, is not one.
TEST(MatchScores, OnlyASixNilWinOfNineTensCountsTowardsThePerfectSetAchievement) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> sets;
    int steps;
  };
  for (const Case& c : {Case{"nine tens, 6-0", {{30, 0}, {30, 0}, {30, 0}}, 1},
                        Case{"one nine, 6-0", {{30, 0}, {29, 0}, {30, 0}}, 0},
                        Case{"nine tens, then 6-2 at arrow 12", {{30, 29}, {30, 29}, {30, 30}, {30, 30}}, 0}}) {
    SCOPED_TRACE(c.what);
    Range range;
    GameManager& gm = range.gm();
    auto& service = range.world.Service<engine::OnlineGamesService>();
    service.SetSignedIn(true);
    for (auto [player, cpu] : c.sets) PlaySet(range, player, cpu);
    ASSERT_TRUE(gm.isEnd);
    range.StepSeconds(2.5f);
    EXPECT_EQ(service.achievementSteps(MatchAchievements::PerfectSet(range.world)), c.steps);
  }
}

// An end that times out at the start of a set scores 0, and the set's running score on the board
// starts from that 0, not from the last set's total.
TEST(MatchScores, AFirstEndOfASetThatTimesOutStartsTheBoardsSetScoreAtZero) {
  Range range;
  GameManager& gm = range.gm();
  PlaySet(range, 20, 21);
  ASSERT_EQ(gm.arrowCount, 4);
  gm.isStart = true;
  gm.currentState = GameManager::State::Green;
  gm.unitBase[0]->SetPlay(true);
  gm.unitBase[1]->SetPlay(true);
  gm.currentTime = -2.5f;
  ASSERT_GT(range.StepUntil([&] { return gm.arrowCount == 5; }, 200, kLongFrame), 0);
  // The next end opens as the clock's red phase ends.
  gm.currentTime = 0;
  range.Step(1);
  ASSERT_EQ(gm.currentState, GameManager::State::Green);
  PlayEnd(range, 9, 9);
  PlayEnd(range, 8, 7);
  EXPECT_EQ(gm.scoreBoard[0]->scoreText[1]->text(), "17");
  EXPECT_EQ(gm.scoreBoard[1]->scoreText[1]->text(), "16");
}

}  // namespace
}  // namespace game

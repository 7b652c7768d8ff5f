// A whole match played by the automatic archer, watched frame by frame: the panels, the score
// boards, the shot clock and the pop-ups must show the match as it stands at every moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/autoplay/AutoPlay.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/PointUpEffect.h"
#include "game/match/ScoreBoardCtrl.h"
#include "game/match/TimeCountCtrl.h"
#include "tests/game/match/DisplaysRange.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

// Triggers pile up in the animator's list and nothing here clears it, so a count only grows. The
// watcher spots a new event by comparing this count with the one it kept from the frame before.
int Count(const std::vector<std::string>& fired, const char* trigger) {
  return static_cast<int>(std::count(fired.begin(), fired.end(), trigger));
}
bool Shown(const engine::Component& c) { return c.gameObject().activeSelf(); }
// An image without a sprite gives an empty name, so a comparison with an expected name records a
// fault instead of dereferencing null.
std::string Sprite(const engine::Image& image) { return image.sprite() ? image.sprite()->name : ""; }

// Everything the watcher has seen so far, and what it found wrong.
class Watcher {
 public:
  // Faults are gathered here while the match runs and turned into test failures once it is over.
  std::vector<std::string> faults;
  // One entry per set result seen. Its size is also the number of "Open_End" triggers already
  // handled, and the index of the next set.
  std::vector<ScoreSheet::Set> sets;
  int firstTurnPanels = 0;
  // Last seen "Play" count of each side's pop-up: 0 is the player, 1 the computer.
  int popUps[2] = {0, 0};

  // Runs after each frame of the match. The order matters: now_ is set first because every check
  // stamps or measures with it, PanelTimes compares against the time SetResult stored in an
  // earlier frame, and wasPlaying_ is updated last so that Clock still sees the previous frame's
  // value.
  void Frame(engine::World& world) {
    GameManager* gm = GameManager::instance().get();
    WorldUICtrl2* board = WorldUICtrl2::instance().get();
    // Frames without a match controller, a board or its animator are skipped. started_ stays false
    // meanwhile, so the start panel is checked on the first frame that has all three.
    if (!gm || !board || !board->worldAnim) return;
    now_ = world.time().time();
    if (!started_) StartPanel(*gm, *board);
    PanelTimes(*gm, *board);
    Clock(*gm);
    PopUps(*gm);
    // SetResult adds one entry to sets, which makes the two counts equal again, so each result is
    // examined in a single frame.
    if (Count(board->worldAnim->firedTriggers(), "Open_End") > static_cast<int>(sets.size())) SetResult(*gm, *board);
    wasPlaying_ = gm->isPlayGame;
  }

 private:
  // A wrong state that lasts would add a line every frame; the list stops growing at 20 entries.
  void Fault(const std::string& what) {
    if (faults.size() < 20) faults.push_back("t=" + std::to_string(now_) + ": " + what);
  }
  // Records the fault and carries on, so one failed check does not hide the ones after it.
  void Expect(bool ok, const std::string& what) {
    if (!ok) Fault(what);
  }

  // The first frame of the range: the start panel with the names and the opponent, a dark clock.
  void StartPanel(GameManager& gm, WorldUICtrl2& board) {
    started_ = true;
    Expect(Count(board.worldAnim->firedTriggers(), "Open_Start") == 1, "the start panel opens");
    for (size_t i = 0; i < 3; ++i)
      Expect(board.player01_name[i]->text() == "Player" && board.player02_name[i]->text() == "CPU", "names");
    Expect(Sprite(*board.userImage[0]) == "NCom_0", "the stage 0 opponent's picture");
    TimeCountCtrl& clock = *gm.timeCountCtrl[0];
    Expect(!Shown(*clock.text), "the clock's number waits for the first arrow");
    for (auto& lamp : clock.lightImage) Expect(!Shown(*lamp), "the clock's lamps wait for the first arrow");
  }

  // The start panel closes on the start button, the first-turn panel follows 1.5 s later and
  // again 1.5 s after each next set begins; a set's result stays up for the 5 s between sets.
  void PanelTimes(GameManager& gm, WorldUICtrl2& board) {
    const auto& fired = board.worldAnim->firedTriggers();
    const int closeStart = Count(fired, "Close_Start");
    const int openFirst = Count(fired, "Open_FirstTurn");
    const int closeEnd = Count(fired, "Close_End");
    if (closeStart > seenCloseStart_) startClosedAt_ = now_;
    if (closeEnd > seenCloseEnd_) {
      // Both moments are known only to the frame in which they were noticed, hence the small
      // tolerance here and in the check of the first-turn panel.
      Expect(std::fabs(now_ - setShownAt_ - gm.readyTime) < 0.03f, "a set result stays up for readyTime");
      setStartedAt_ = now_;
    }
    if (openFirst > firstTurnPanels) {
      // firstTurnPanels still holds the previous frame's count. At 0 this is the opening set,
      // timed from the start panel's closing; from 1 on, the wait runs from the moment the last
      // result closed, which was stored just above.
      const float from = firstTurnPanels == 0 ? startClosedAt_ : setStartedAt_;
      Expect(std::fabs(now_ - from - 1.5f) < 0.03f, "the first-turn panel opens 1.5 s after its set starts");
      Expect(board.isOnceUI, "the first-turn panel is marked open");
    }
    if (Count(fired, "Close_FirstTurn") > seenCloseFirst_)
      Expect(!board.isOnceUI, "the first-turn panel is marked closed");
    // The counts are stored only after all comparisons; stored earlier, they would make every new
    // trigger look already seen.
    seenCloseStart_ = closeStart;
    seenCloseEnd_ = closeEnd;
    seenCloseFirst_ = Count(fired, "Close_FirstTurn");
    firstTurnPanels = openFirst;
  }

  // Once counting, one lamp is lit for the clock's phase, and the number is the whole seconds left.
  void Clock(GameManager& gm) {
    TimeCountCtrl& clock = *gm.timeCountCtrl[0];
    const bool wasCounting = counting_;
    // The number's visibility is the sign that the clock has started. Until then neither lamps nor
    // digits are checked.
    counting_ = Shown(*clock.text);
    if (!counting_) return;
    std::vector<bool> lamps;
    for (auto& lamp : clock.lightImage) lamps.push_back(Shown(*lamp));
    using State = GameManager::State;
    // Lamp order is red, middle, green; the middle one stands for any state that is neither Red
    // nor Green. Comparing whole vectors also requires exactly three lamps.
    const std::vector<bool> expected = gm.currentState == State::Red     ? std::vector<bool>{true, false, false}
                                       : gm.currentState == State::Green ? std::vector<bool>{false, false, true}
                                                                         : std::vector<bool>{false, true, false};
    Expect(lamps == expected, "the lamp of the clock's phase");
    // The archer takes the first arrow after the match controller's frame update, which writes
    // the number from the next frame on.
    if (gm.isPlayGame && wasPlaying_ && gm.isStart && wasCounting) {
      // The clock runs on below zero before a time-out, so it is clamped before rounding down:
      // 19.98 reads 19, and -1.5 reads 0.
      const int seconds = static_cast<int>(std::floor(std::max(gm.currentTime, 0.0f)));
      Expect(clock.text->text() == std::to_string(seconds),
             "the clock shows " + clock.text->text() + " for " + std::to_string(gm.currentTime));
    }
  }

  // Each scored arrow pops up where it belongs, with its digits, and lands on its board.
  void PopUps(GameManager& gm) {
    for (int owner = 0; owner < 2; ++owner) {
      PointUpEffect& pop = owner == 0 ? *gm.pointUpEff : *gm.pointUpEff2;
      const int plays = Count(pop.anim->firedTriggers(), "Play");
      if (plays == popUps[owner]) continue;
      popUps[owner] = plays;
      // Arrow numbers start at 1 and index the scores directly. This relies on arrowCount still
      // naming the arrow just scored when its pop-up plays.
      const int point = gm.scoreArray[static_cast<size_t>(owner)][static_cast<size_t>(gm.arrowCount)];
      const std::string who = owner == 0 ? "player" : "computer";
      const engine::Vector3 at = pop.trans->position();
      const bool atFace = std::fabs(at.z - 55.1f) < 1e-4f;
      const bool beforePlayer = at.y == 1.0f && at.z == 5.0f;
      // The computer's pop-up must be at the face, while the player's may also appear at the
      // nearer place.
      Expect(owner == 1 ? atFace : atFace || beforePlayer, who + "'s pop-up place");
      std::vector<bool> images;
      for (auto& image : pop.viewImage) images.push_back(Shown(*image));
      // A zero shows only the fourth image, a ten the first three, and any other score, such as 7,
      // the first two.
      const std::vector<bool> expected = point == 0    ? std::vector<bool>{false, false, false, true}
                                         : point == 10 ? std::vector<bool>{true, true, true, false}
                                                       : std::vector<bool>{true, true, false, false};
      Expect(images == expected, who + "'s pop-up images for " + std::to_string(point));
      ScoreBoardCtrl& scores = *gm.scoreBoard[static_cast<size_t>(owner)];
      // Three arrows share a cell: arrows 1 to 3 give 0, arrow 4 gives 1. Without the subtraction
      // arrow 3 would already land in the second cell.
      engine::Text& cell = *scores.scoreText[static_cast<size_t>((gm.arrowCount - 1) / 3)];
      const int setScore = owner == 0 ? gm.playerScore : gm.cpuScore;
      Expect(Shown(cell) && cell.text() == std::to_string(setScore), who + "'s board shows the set so far");
    }
  }

  // A set's result: its lamps, both sides' points, the word, the buttons and the boards' set points.
  void SetResult(GameManager& gm, WorldUICtrl2& board) {
    // PanelTimes measures from here how long the result stays up.
    setShownAt_ = now_;
    const size_t set = sets.size();
    ScoreSheet::Set s;
    // The second set has index 1 and so adds up arrows 4, 5 and 6.
    for (size_t n = 3 * set + 1; n <= 3 * set + 3; ++n) {
      s.player += gm.scoreArray[0][n];
      s.cpu += gm.scoreArray[1][n];
    }
    // Unlike the two sums above, these are the match's running set points, not this set's alone.
    s.playerSet = gm.playerSet;
    s.cpuSet = gm.cpuSet;
    sets.push_back(s);
    const char* won = "Scoreboard_Icon_WIN";
    const char* lost = "Scoreboard_Icon_LOSE";
    const char* drawn = "Scoreboard_Icon_DROW";
    const char* lampP = s.player > s.cpu ? won : s.player < s.cpu ? lost : drawn;
    const char* lampC = s.player > s.cpu ? lost : s.player < s.cpu ? won : drawn;
    Expect(Sprite(*board.scoreLight01_Image[set]) == lampP && Sprite(*board.scoreLight02_Image[set]) == lampC,
           "set " + std::to_string(set + 1) + "'s lamps");
    // After the fifth set the index is 4 and there is no later lamp to check.
    for (size_t later = set + 1; later < 5; ++later)
      Expect(Sprite(*board.scoreLight01_Image[later]) == "Scoreboard_Icon_Off", "later lamps stay off");
    // The set points come first and the set's arrow total follows in brackets, in smaller type.
    Expect(board.player01_point_score[0]->text() ==
               std::to_string(s.playerSet) + "<size=50>(" + std::to_string(s.player) + ")</size>",
           "the player's points");
    Expect(board.player02_point_score[1]->text() ==
               std::to_string(s.cpuSet) + "<size=50>(" + std::to_string(s.cpu) + ")</size>",
           "the computer's points");
    Expect(gm.scoreBoard[0]->setText->text() == std::to_string(s.playerSet) && Shown(*gm.scoreBoard[0]->setText),
           "the player's board shows the set points");
    Expect(gm.scoreBoard[1]->setText->text() == std::to_string(s.cpuSet), "the computer's board shows the set points");
    // The set that ends the match shows a different word and its buttons, which the test checks
    // after the run.
    if (gm.isEnd) return;
    const std::string n = std::to_string(set + 1);
    const auto& word = s.player > s.cpu ? board.text_win : s.player < s.cpu ? board.text_lose : board.text_draw;
    const std::string text = n + (s.player > s.cpu ? " Set WIN" : s.player < s.cpu ? " Set Lose" : " Set DRAW");
    Expect(word[0]->text() == text && Shown(*word[0]), "set " + n + " reads " + text);
    for (auto& b : board.button) Expect(!b->activeSelf(), "no buttons between sets");
  }

  float now_ = 0;
  bool started_ = false;
  // isPlayGame as it stood at the end of the previous watched frame.
  bool wasPlaying_ = false;
  bool counting_ = false;
  int seenCloseStart_ = 0, seenCloseEnd_ = 0, seenCloseFirst_ = 0;
  float startClosedAt_ = 0, setStartedAt_ = 0, setShownAt_ = 0;
};

TEST(DisplaysInAutoPlay, AMatchShowsEveryPanelBoardClockAndPopUpInTheRightStateAtEachMoment) {
  // Declared before the world, so it is destroyed after it and the folder outlasts its user.
  testsupport::TempFolder data;
  engine::World world;
  world.Service<engine::PersistentData>().SetOverride(data.path());
  // The expected words, such as "Set WIN", are the English ones.
  world.Service<engine::Device>().SetSystemLanguage(engine::SystemLanguage::English);
  content::Install(world);
  Watcher watcher;
  // Stage 0, seed 5: five sets with a won, a lost and two tied ones, and a win at the end.
  const ScoreSheet sheet = RunAutoPlay(world, {0, 5}, [&](int64_t) { watcher.Frame(world); });

  for (const std::string& fault : watcher.faults) ADD_FAILURE() << fault;
  ASSERT_EQ(sheet.result, "win");
  // The loop below indexes both lists by the sheet's size, so a difference in length has to stop
  // the test here.
  ASSERT_EQ(watcher.sets.size(), sheet.sets.size());
  for (size_t i = 0; i < sheet.sets.size(); ++i) {
    EXPECT_EQ(watcher.sets[i].player, sheet.sets[i].player) << "set " << i + 1;
    EXPECT_EQ(watcher.sets[i].cpuSet, sheet.sets[i].cpuSet) << "set " << i + 1;
  }
  EXPECT_EQ(watcher.firstTurnPanels, static_cast<int>(sheet.sets.size()));
  // Each end gives each side one scored arrow, so five sets of three ends make 15 pop-ups a side.
  EXPECT_EQ(watcher.popUps[0], static_cast<int>(sheet.ends.size()));
  EXPECT_EQ(watcher.popUps[1], static_cast<int>(sheet.ends.size()));

  // Held while the singletons are looked up and read below, as DisplaysRange does for its whole
  // life.
  engine::World::Scope scope(world);
  WorldUICtrl2& board = *WorldUICtrl2::instance();
  GameManager& gm = *GameManager::instance();
  EXPECT_EQ(board.text_win[1]->text(), "WIN");
  EXPECT_TRUE(Shown(*board.text_win[0]));
  EXPECT_FALSE(Shown(*board.text_lose[0]));
  EXPECT_FALSE(Shown(*board.text_draw[0]));
  // A win below the last stage offers the next stage through button 1; button 0 takes its place
  // when the match is drawn.
  EXPECT_FALSE(board.button[0]->activeSelf());
  EXPECT_TRUE(board.button[1]->activeSelf());
  EXPECT_TRUE(board.button[2]->activeSelf());
  EXPECT_FALSE(gm.vrHeadPointer->activeSelf());
  for (auto& p : gm.vrHandPointer) EXPECT_TRUE(p->activeSelf());
}

}  // namespace
}  // namespace game

/*
 * Drives the match board's start, first-turn, exit and result panels and reads back the texts,
 * sprites, sounds, buttons and animator triggers they leave. Each test builds its own Board, whose
 * helpers turn the active flags of scene objects into short lists that compare in one check. The
 * panels also act beyond the board, so the checks reach into the match flags, the pointers, the
 * time scale, the saved stage and the scene being loaded.
 */
#include "game/match/WorldUICtrl2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/AudioMixerCtrl.h"
#include "game/frontend/LoadingSceneManager.h"
#include "game/frontend/LocalizingManager.h"
#include "game/persistence/UserData.h"
#include "tests/game/match/DisplaysRange.h"

namespace game {
namespace {

using Words = std::vector<std::string>;  // shown result words, of "win", "lose", "draw"
using Buttons = std::vector<std::string>;

// An image without a sprite gives an empty name, so a lamp that was never set fails the comparison
// instead of dereferencing null.
std::string Lamp(const engine::Handle<engine::Image>& lamp) { return lamp->sprite() ? lamp->sprite()->name : ""; }
// Set points with the last set's score in brackets, in the smaller font.
std::string Points(int setPoints, int setScore) {
  return std::to_string(setPoints) + "<size=50>(" + std::to_string(setScore) + ")</size>";
}

struct Board : testing::DisplaysRange {
  using DisplaysRange::DisplaysRange;

  // Collects every word that is on, so a word left showing beside the right one is caught. Only
  // the first text of each pair is looked at here; BothRead compares the wording of both.
  Words ShownWords() {
    Words shown;
    if (board().text_win[0]->gameObject().activeSelf()) shown.push_back("win");
    if (board().text_lose[0]->gameObject().activeSelf()) shown.push_back("lose");
    if (board().text_draw[0]->gameObject().activeSelf()) shown.push_back("draw");
    return shown;
  }
  Buttons ShownButtons() {
    const char* names[] = {"retry", "next", "exit"};
    Buttons shown;
    // The names follow the button indices: 0 is retry, 1 next, 2 exit.
    for (size_t i = 0; i < 3; ++i)
      if (board().button[i]->activeSelf()) shown.push_back(names[i]);
    return shown;
  }
  bool BothRead(const std::array<engine::Handle<engine::Text>, 2>& word, const std::string& text) {
    return word[0]->text() == text && word[1]->text() == text;
  }
  // The list grows with every trigger, so tests either look at its last entry or clear it first.
  const std::vector<std::string>& triggers() { return board().worldAnim->firedTriggers(); }
};

TEST(ResultPanel, ShowsTheSetOrMatchResultWithItsWordsLampsAndButtons) {
  struct Case {
    const char* name;
    int stage, arrowCount, sP, sC, P, C;
    const char* word;  // in the shown word's texts
    Words shown;
    Buttons buttons;
    const char* lampP;
    const char* lampC;
    bool ends;
  };
  // In these rows the match ends when a side has 6 points or 15 arrows are shot; 5-1 after 9
  // arrows goes on. While it goes on, the set score picks the word, not the points: 20-25 reads
  // Lose at 2-2, and 25-25 reads DRAW at 3-1. Buttons appear only at the end, and next is offered
  // only for a win below stage 4.
  const Case cases[] = {
      {"6-0 after set 3 at stage 2", 2, 9, 27, 25, 6, 0, "WIN", {"win"}, {"next", "exit"}, "Scoreboard_Icon_WIN",
       "Scoreboard_Icon_LOSE", true},
      {"a won match at stage 4 offers a retry", 4, 12, 26, 20, 6, 2, "WIN", {"win"}, {"retry", "exit"},
       "Scoreboard_Icon_WIN", "Scoreboard_Icon_LOSE", true},
      {"a lost match", 1, 12, 20, 26, 2, 6, "LOSE", {"lose"}, {"retry", "exit"}, "Scoreboard_Icon_LOSE",
       "Scoreboard_Icon_WIN", true},
      {"a drawn match after set 5", 0, 15, 25, 25, 5, 5, "DRAW", {"draw"}, {"retry", "exit"},
       "Scoreboard_Icon_DROW", "Scoreboard_Icon_DROW", true},
      {"set 1 won 29-28", 2, 3, 29, 28, 2, 0, "1 Set WIN", {"win"}, {}, "Scoreboard_Icon_WIN",
       "Scoreboard_Icon_LOSE", false},
      {"set 2 lost", 2, 6, 20, 25, 2, 2, "2 Set Lose", {"lose"}, {}, "Scoreboard_Icon_LOSE", "Scoreboard_Icon_WIN",
       false},
      {"set 2 tied", 2, 6, 25, 25, 3, 1, "2 Set DRAW", {"draw"}, {}, "Scoreboard_Icon_DROW", "Scoreboard_Icon_DROW",
       false},
      {"5-1 after set 3 goes on", 2, 9, 28, 27, 5, 1, "3 Set WIN", {"win"}, {}, "Scoreboard_Icon_WIN",
       "Scoreboard_Icon_LOSE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board t({c.stage});
    WorldUICtrl2& ui = t.board();
    // These three start out different from what the panel must leave, so the checks below see a
    // real reset.
    ui.isSetStart = true;
    t.gm().isPlayGame = true;
    t.gm().playerScore = 17;

    ui.OpenEndUI(0, 0, c.sP, c.sC, c.P, c.C, c.arrowCount);
    const std::string shownWord = c.shown[0];
    // Picks the pair of texts the expected word is written to. Every row names exactly one word,
    // so shown[0] exists.
    const auto& word = shownWord == "win" ? ui.text_win : shownWord == "lose" ? ui.text_lose : ui.text_draw;
    EXPECT_TRUE(t.BothRead(word, c.word)) << word[0]->text();
    EXPECT_EQ(t.ShownWords(), c.shown);
    EXPECT_EQ(t.ShownButtons(), c.buttons);
    // Three arrows make a set, and each set has its own lamp: 3 arrows give index 0, 15 give index
    // 4. A count below 3 would give -1, which wraps to a huge index.
    const size_t lamp = static_cast<size_t>(c.arrowCount / 3 - 1);
    EXPECT_EQ(Lamp(ui.scoreLight01_Image[lamp]), c.lampP);
    EXPECT_EQ(Lamp(ui.scoreLight02_Image[lamp]), c.lampC);
    EXPECT_EQ(ui.player01_point_score[0]->text(), Points(c.P, c.sP));
    EXPECT_EQ(ui.player02_point_score[1]->text(), Points(c.C, c.sC));
    EXPECT_FALSE(ui.isSetStart);
    EXPECT_FALSE(t.gm().isPlayGame);
    EXPECT_EQ(t.gm().playerScore, 0);
    EXPECT_FALSE(t.gm().turnMy[0]->activeSelf());
    EXPECT_EQ(t.gm().isEnd, c.ends);
    EXPECT_EQ(t.triggers().back(), "Open_End");
    EXPECT_TRUE(ui.openSource->isPlaying());
    // There is no clip of its own for a drawn match: an end without a win uses openSound_lose.
    const auto& clip = !c.ends ? ui.openSound_normal : shownWord == "win" ? ui.openSound_win : ui.openSound_lose;
    EXPECT_EQ(ui.openSource->clip(), clip);
    // The head pointer stays on between sets and goes off once the match has ended.
    EXPECT_EQ(t.gm().vrHeadPointer->activeSelf(), !c.ends);
    // Winning a stage below the last one saves it as cleared.
    EXPECT_EQ(UserData::LoadUserData(t.world).GetClearStage(c.stage), c.ends && shownWord == "win" && c.stage <= 3);
  }
}

TEST(ResultPanel, WritesItsWordsInTheLanguageOfTheDeviceAndLeavesThemAloneWithoutOne) {
  struct Case {
    engine::SystemLanguage language;
    const char* setWon;
    const char* matchLost;
    const char* firstLabel;
  };
  // Japanese has no wording of its own here and gets the English one.
  const Case cases[] = {
      {engine::SystemLanguage::Korean, "1 세트 승리", "패배", "게임시작"},
      {engine::SystemLanguage::ChineseSimplified, "1 回合 胜利", "失败", "开始游戏"},
      {engine::SystemLanguage::Japanese, "1 Set WIN", "LOSE", "Start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setWon);
    Board t({2, c.language});
    EXPECT_EQ(t.board().text_Local[0]->text(), c.firstLabel);
    t.board().OpenEndUI(0, 0, 29, 28, 2, 0, 3);
    EXPECT_TRUE(t.BothRead(t.board().text_win, c.setWon));
    // 0-6 after 9 arrows ends the match on the same board, so the plain word replaces the one with
    // the set number.
    t.board().OpenEndUI(0, 0, 20, 26, 0, 6, 9);
    EXPECT_TRUE(t.BothRead(t.board().text_lose, c.matchLost));
  }
  Board t;
  // No result words exist for this language: the text keeps what was placed there, yet the win
  // word is still switched on.
  LocalizingManager::GetInstance().gameLanguage = LocalizingManager::GameLanguageState::taiwan;
  t.board().text_win[0]->setText("as placed");
  t.board().OpenEndUI(0, 0, 29, 28, 2, 0, 3);
  EXPECT_EQ(t.board().text_win[0]->text(), "as placed");
  EXPECT_EQ(t.ShownWords(), Words{"win"});
}

TEST(ResultPanel, EveryFixedLabelTakesItsLanguage) {
  Board t({2, engine::SystemLanguage::Korean});
  std::vector<std::string> labels;
  for (auto& label : t.board().text_Local) labels.push_back(label->text());
  // The order is that of text_Local, and repeated words belong to separate labels. Comparing the
  // whole list also catches a label that is missing or added.
  EXPECT_EQ(labels, (std::vector<std::string>{"게임시작", "화면을 터치하세요", "화면을 터치하세요", "점수", "승리", "승리",
                                              "무승부", "무승부", "패배", "패배", "세트포인트", "바람", "시간", "도움말",
                                              "장전", "조준", "발사", "터치를 떼세요", "터치를 떼세요"}));
}

TEST(StartPanel, SetDataFillsTheNamesThePictureAndTheSoundsAndOpensThePanel) {
  Board t;
  WorldUICtrl2& ui = t.board();
  // The third argument picks the opponent's picture, NCom_3, and the fourth becomes gameEndRound.
  ui.SetData("Ann", "Bob", 3, 5);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ui.player01_name[i]->text(), "Ann");
    EXPECT_EQ(ui.player02_name[i]->text(), "Bob");
  }
  EXPECT_EQ(t.At<engine::Text>("ScoreBoard_Player/Image/CPU/Name").text(), "Bob");
  EXPECT_EQ(ui.userImage[0]->sprite()->name, "NCom_3");
  EXPECT_EQ(ui.gameEndRound, 5);
  EXPECT_EQ(ui.scoreLight_spriteList[3]->name, "Scoreboard_Icon_LOSE");
  EXPECT_EQ(ui.openSource->outputAudioMixerGroup(), AudioMixerCtrl::instance()->GetAudioMixerGroup(2));
  EXPECT_EQ(ui.openSource->reverbZoneMix(), 0.1f);
  EXPECT_EQ(ui.buttonSource->spatialBlend(), 1.0f);
  EXPECT_EQ(ui.buttonSource->reverbZoneMix(), 0.3f);
  EXPECT_EQ(ui.buttonSource->maxDistance(), 100.0f);
  // SetData prepares the sound source but must not start it; in the result panel it is OpenEndUI
  // that plays it.
  EXPECT_FALSE(ui.openSource->isPlaying());
  EXPECT_EQ(t.triggers().back(), "Open_Start");
}

TEST(FirstTurnPanel, OpensAndClosesOnceEach) {
  Board t;
  // Cleared so that the list holds only what the four calls below fire. The second open and the
  // second close must add nothing.
  t.board().worldAnim->ClearFiredTriggers();
  t.board().OpenFirstUI();
  t.board().OpenFirstUI();
  t.board().CloseFirstUI();
  t.board().CloseFirstUI();
  EXPECT_EQ(t.triggers(), (std::vector<std::string>{"Open_FirstTurn", "Close_FirstTurn"}));
}

TEST(ExitPanel, OpensWithTheHandPointersAndClosesBackToTheMatch) {
  Board t;
  WorldUICtrl2& ui = t.board();
  GameManager& gm = t.gm();
  // All pointers are switched off first, so one found active later was turned on by the panel.
  for (auto& p : gm.vrHandPointer) p->SetActive(false);
  gm.vrHeadPointer->SetActive(false);
  // The method is looked up by its name at run time, so renaming it means changing this string
  // too; the compiler won't notice.
  ui.CallByName("OpenExitUI");
  EXPECT_TRUE(ui.isExitUI);
  EXPECT_TRUE(gm.vrHandPointer[2]->activeSelf());

  gm.isPlayGame = true;
  // Half speed stands for a slowed match; closing the panel must bring the scale back to 1.
  t.world.time().setTimeScale(0.5f);
  ui.CallByName("CloseExitUI");
  EXPECT_FALSE(ui.isExitUI);
  EXPECT_TRUE(gm.vrHeadPointer->activeSelf());
  EXPECT_FALSE(gm.vrHandPointer[0]->activeSelf());
  EXPECT_EQ(t.world.time().timeScale(), 1.0f);

  t.board().worldAnim->ClearFiredTriggers();
  // The panel is already closed, so a second close must not fire its trigger again.
  ui.CallByName("CloseExitUI");
  EXPECT_TRUE(t.triggers().empty());

  ui.CallByName("OpenExitUI");
  // With the invite panel open, closing the exit panel must leave the hand pointers on and the
  // time scale at 0.5.
  ui.isInviteUI = true;
  t.world.time().setTimeScale(0.5f);
  ui.CallByName("CloseExitUI");
  EXPECT_TRUE(gm.vrHandPointer[0]->activeSelf());
  EXPECT_EQ(t.world.time().timeScale(), 0.5f);
}

TEST(ResultButtons, NextStageRaisesTheStageAndBothStartTheRangeAgainThroughTheLoadingScene) {
  struct Case {
    const char* method;
    int level;
  };
  // Both cases start at stage 2: next moves to 3, retry stays at 2.
  for (const Case& c : {Case{"NextStageButton", 3}, Case{"RetryButton", 2}}) {
    SCOPED_TRACE(c.method);
    Board t({2});
    t.board().CallByName(c.method);
    EXPECT_EQ(GameDataCtrl::instance()->GetLevel(), c.level);
    EXPECT_EQ(t.world.Service<engine::Analytics>().events(),
              (std::vector<engine::AnalyticsEvent>{{"Archery", "GameStart", "Single", 1}}));
    // The start goes in two hops: the Loading scene is active first, and the match scene is only
    // noted as the one to follow.
    EXPECT_EQ(LoadingSceneManager::nextScene(), "PlayGame");
    EXPECT_EQ(t.world.scenes().GetActiveScene().name(), "Loading");
  }
}

}  // namespace
}  // namespace game

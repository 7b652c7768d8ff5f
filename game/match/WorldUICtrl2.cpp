/*
 * Runs the match's board: start panel, first-turn notice, result panel and exit panel, each opened
 * and closed by an animator trigger. SetData comes first, since it finds the panel parts, loads
 * the lamp pictures and creates the audio sources the other methods use. After a set, OpenEndUI
 * writes lamps and points, lets Decide judge the match, and passes on to pointScore if another set
 * follows or to EndMatch if not. Flags remember which panel is open, and parts that were not found
 * are skipped.
 */
#include "game/match/WorldUICtrl2.h"

#include <spdlog/fmt/fmt.h>

#include <optional>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/AudioMixerCtrl.h"
#include "game/frontend/FirstRegistered.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LoadingSceneManager.h"
#include "game/frontend/LocalizingManager.h"
#include "game/match/GameManager.h"
#include "game/match/MatchAchievements.h"
#include "game/match/ScoreBoardCtrl.h"

namespace game {

const engine::FieldTable& WorldUICtrl2::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("gameEndRound", &WorldUICtrl2::gameEndRound)
                                              .Add("player01_name", &WorldUICtrl2::player01_name)
                                              .Add("player02_name", &WorldUICtrl2::player02_name)
                                              .Add("userImage", &WorldUICtrl2::userImage)
                                              .Add("scoreLight01_Image", &WorldUICtrl2::scoreLight01_Image)
                                              .Add("scoreLight02_Image", &WorldUICtrl2::scoreLight02_Image)
                                              .Add("text_win", &WorldUICtrl2::text_win)
                                              .Add("text_lose", &WorldUICtrl2::text_lose)
                                              .Add("text_draw", &WorldUICtrl2::text_draw)
                                              .Add("scoreLight_spriteList", &WorldUICtrl2::scoreLight_spriteList)
                                              .Add("player01_point_score", &WorldUICtrl2::player01_point_score)
                                              .Add("player02_point_score", &WorldUICtrl2::player02_point_score)
                                              .Add("button", &WorldUICtrl2::button)
                                              .Add("worldAnim", &WorldUICtrl2::worldAnim)
                                              .Add("isSetStart", &WorldUICtrl2::isSetStart)
                                              .Add("isExitUI", &WorldUICtrl2::isExitUI)
                                              .Add("isUseExit", &WorldUICtrl2::isUseExit)
                                              .Add("isInviteUI", &WorldUICtrl2::isInviteUI)
                                              .Add("openSource", &WorldUICtrl2::openSource)
                                              .Add("openSound_normal", &WorldUICtrl2::openSound_normal)
                                              .Add("openSound_win", &WorldUICtrl2::openSound_win)
                                              .Add("openSound_lose", &WorldUICtrl2::openSound_lose)
                                              .Add("text_Local", &WorldUICtrl2::text_Local)
                                              .Add("str_Local", &WorldUICtrl2::str_Local)
                                              .Add("isOnceUI", &WorldUICtrl2::isOnceUI)
                                              .Add("enterButtonSound", &WorldUICtrl2::enterButtonSound)
                                              .Add("clickButtonSound", &WorldUICtrl2::clickButtonSound)
                                              .Add("buttonSource", &WorldUICtrl2::buttonSource);
  return table;
}

using Language = LocalizingManager::GameLanguageState;

namespace {

// Rows follow the numbers RowFor returns: English, Korean, Chinese. Columns match text_Local by
// index, so a new caption needs the same position in all three rows and in the scene's list.
const std::array<std::array<std::string, WorldUICtrl2::kLabelCount>, 3> kBoardLabels = {{
    {"Start", "Touch the Screen", "Touch the Screen", "Score", "Win", "Win", "Draw", "Draw", "Lose", "Lose",
     "SET PTS", "WIND", "TIME", "Help", "Loading", "Aiming", "Fire", "Take off the touch", "Take off the touch"},
    {"게임시작", "화면을 터치하세요", "화면을 터치하세요", "점수", "승리", "승리", "무승부", "무승부", "패배", "패배",
     "세트포인트", "바람", "시간", "도움말", "장전", "조준", "발사", "터치를 떼세요", "터치를 떼세요"},
    {"开始游戏", "拉动扳机", "拉动扳机", "比分", "胜利", "胜利", "平局", "平局", "失败", "失败", "总分", "风", "时间",
     "助词", "装填", "瞄准", "发射", "请打开触屏", "请打开触屏"},
}};

// Row of the caption tables for a language, or -1 when the scene's own texts stay.
int RowFor(Language language) {
  switch (language) {
    case Language::english: return 0;
    case Language::korean: return 1;
    case Language::chinese: return 2;
    default: return -1;
  }
}

// Asked afresh on each call, so a language changed during play appears in the next result word,
// while the captions are written once in Start.
Language CurrentLanguage() { return LocalizingManager::GetInstance().gameLanguage; }

// The order here differs from the rows of the caption table, and the constants below are filled by
// position, so reordering the members would swap languages.
struct Words {
  const char* korean;
  const char* chinese;
  const char* english;
};
constexpr Words kMatchWon{"승리", "胜利", "WIN"};
constexpr Words kMatchLost{"패배", "失败", "LOSE"};
constexpr Words kMatchDrawn{"무승부", "平局", "DRAW"};
// The leading space separates the word from the set number put before it, as in "2 Set WIN".
constexpr Words kSetWon{" 세트 승리", " 回合 胜利", " Set WIN"};
constexpr Words kSetLost{" 세트 패배", " 回合 失败", " Set Lose"};
constexpr Words kSetDrawn{" 세트 무승부", " 回合 平局", " Set DRAW"};

// The word in the current language, or nothing for a language the board has no words for.
std::optional<std::string> Pick(const Words& w, const std::string& prefix = "") {
  switch (CurrentLanguage()) {
    case Language::korean: return prefix + w.korean;
    case Language::chinese: return prefix + w.chinese;
    case Language::english: return prefix + w.english;
    default: return std::nullopt;
  }
}

// Gives null when the path leads nowhere, so callers can store the result and test it before use.
engine::Text* TextAt(engine::Transform& root, std::string_view path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// The built-in captions go in at construction, so a str_Local read from the scene later can
// replace them.
WorldUICtrl2::WorldUICtrl2() : str_Local(kBoardLabels) {}

engine::Handle<WorldUICtrl2>& WorldUICtrl2::instance() { return RegisteredInstance<WorldUICtrl2>(); }

const engine::MethodTable& WorldUICtrl2::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("OpenExitUI", &WorldUICtrl2::OpenExitUI)
                                               .Add("CloseExitUI", &WorldUICtrl2::CloseExitUI)
                                               .Add("EnterStartButton", &WorldUICtrl2::EnterStartButton)
                                               .Add("ClickStartButton", &WorldUICtrl2::ClickStartButton)
                                               .Add("ClickButtonSound", &WorldUICtrl2::ClickButtonSound)
                                               .Add("ClickExitButton", &WorldUICtrl2::ClickExitButton)
                                               .Add("ClickOrvekUICallButton", &WorldUICtrl2::ClickOrvekUICallButton)
                                               .Add("RetryButton", &WorldUICtrl2::RetryButton)
                                               .Add("NextStageButton", &WorldUICtrl2::NextStageButton);
  return table;
}

// Judges the match from both totals after a set of three arrows. After 9 arrows only a lead of
// exactly 6 ends it, and after 12 a lead of 3 or more: 6-2 is decided, 5-3 goes on to a fifth set.
// After 15 arrows there is always a result, with equal totals a draw. At other counts the next set
// follows.
WorldUICtrl2::Outcome WorldUICtrl2::Decide(int P, int C, int arrowCount) {
  if (arrowCount == 9) {
    if (P - C == 6) return Outcome::Won;
    if (C - P == 6) return Outcome::Lost;
  } else if (arrowCount == 12) {
    if (P - C >= 3) return Outcome::Won;
    if (C - P >= 3) return Outcome::Lost;
  } else if (arrowCount == 15) {
    return P > C ? Outcome::Won : P < C ? Outcome::Lost : Outcome::Drawn;
  }
  return Outcome::NextSet;
}

void WorldUICtrl2::Awake() {
  // If this object is not the one registered, the setup below is skipped and worldAnim is not
  // looked up.
  if (!RegisterFirst(instance(), *this)) return;
  worldAnim = GetComponent<engine::Animator>();
  isSetStart = isExitUI = isUseExit = isInviteUI = false;
}

void WorldUICtrl2::Start() {
  int row = RowFor(CurrentLanguage());
  if (row < 0) return;
  for (size_t j = 0; j < text_Local.size(); ++j)
    if (text_Local[j]) text_Local[j]->setText(str_Local[static_cast<size_t>(row)][j]);
}

// ---- panels -----------------------------------------------------------------------------------

void WorldUICtrl2::SetData(std::string name_p1, std::string name_p2, int cpuNum, int rounds) {
  // Has to come first, because it fills the name and image handles that the following lines write
  // to.
  FindPanelParts();
  for (auto& t : player01_name)
    if (t) t->setText(name_p1);
  for (auto& t : player02_name)
    if (t) t->setText(name_p2);
  // The picture is chosen by number: cpuNum 3 loads Images/Orvek/NCom_3.
  if (userImage[0])
    userImage[0]->setSprite(world().resources().Load<engine::Sprite>(fmt::format("Images/Orvek/NCom_{}", cpuNum)));
  // SetScoreLight picks these by position: 0 off, 1 draw, 2 win, 3 lose. The names must match the
  // asset files, spelling included.
  const char* lamps[] = {"Images/Scoreboard_Icon_Off", "Images/Scoreboard_Icon_DROW", "Images/Scoreboard_Icon_WIN",
                         "Images/Scoreboard_Icon_LOSE"};
  for (size_t i = 0; i < 4; ++i) scoreLight_spriteList[i] = world().resources().Load<engine::Sprite>(lamps[i]);
  // Adds a new audio component on every call, so SetData belongs once to each board. Play on awake
  // is turned off because these sources should sound only when Play is called.
  auto makeSource = [this](float reverb, float blend) {
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    if (AudioMixerCtrl* mixer = AudioMixerCtrl::instance()) source.setOutputAudioMixerGroup(mixer->GetAudioMixerGroup(2));
    source.setPlayOnAwake(false);
    source.setMinDistance(5);
    source.setMaxDistance(100);
    source.setReverbZoneMix(reverb);
    source.setSpatialBlend(blend);
    return engine::Handle<engine::AudioSource>(&source);
  };
  // The panel sound gets a spatial blend of 0 and is heard without a position; the button sound
  // gets 1 and comes from the board's place in the world.
  openSource = makeSource(0.1f, 0.0f);
  buttonSource = makeSource(0.3f, 1.0f);
  gameEndRound = rounds;
  Trigger("Open_Start");
}

void WorldUICtrl2::FindPanelParts() {
  engine::Transform& board = transform();
  // In both name lists, slot 0 is the start panel, slot 1 the end panel and slot 2 the separate
  // scoreboard.
  player01_name[0] = TextAt(board, "StartUI/Text_Player01_S");
  player01_name[1] = TextAt(board, "EndUI/Text_Player01_S");
  player02_name[0] = TextAt(board, "StartUI/Text_Player02_S");
  player02_name[1] = TextAt(board, "EndUI/Text_Player02_S");
  auto& gm = GameManager::instance();
  // The scoreboard is not part of this board but is reached through GameManager, so it must be set
  // there before SetData for its names to be filled.
  if (gm && gm->scoreBoard[0]) {
    engine::Transform& scoreBoard = gm->scoreBoard[0]->transform();
    player01_name[2] = TextAt(scoreBoard, "Image/Player/Name");
    player02_name[2] = TextAt(scoreBoard, "Image/CPU/Name");
  }
  if (engine::Transform* t = board.Find("StartUI/Image_Country02")) userImage[0] = t->gameObject().GetComponent<engine::Image>();
  auto lamps = [&](std::string_view path, std::array<engine::Handle<engine::Image>, 5>& out) {
    engine::Transform* row = board.Find(path);
    // A missing row ends the loop at once, and a row with three children fills three lamps and
    // leaves the other two handles as they were.
    for (int i = 0; row && i < 5 && i < row->childCount(); ++i)
      out[static_cast<size_t>(i)] = row->GetChild(i).gameObject().GetComponent<engine::Image>();
  };
  lamps("EndUI/SetScore/P1", scoreLight01_Image);
  lamps("EndUI/SetScore/P2", scoreLight02_Image);
  auto pair = [&](std::string_view inner, std::array<engine::Handle<engine::Text>, 2>& out) {
    out[1] = TextAt(board, inner);
    // The outer text is the parent of the inner one: cutting "EndUI/Text_Win_S/Text_Win" at its
    // last slash leaves "EndUI/Text_Win_S". Slot 0 must hold the outer text, because ShowWord
    // switches the whole word through it.
    std::string_view outer = inner.substr(0, inner.rfind('/'));
    out[0] = TextAt(board, outer);
  };
  pair("EndUI/Text_Win_S/Text_Win", text_win);
  pair("EndUI/Text_Lose_S/Text_Lose", text_lose);
  pair("EndUI/Text_Draw_S/Text_Draw", text_draw);
  pair("EndUI/Text_Score01_S/Text_Score01", player01_point_score);
  pair("EndUI/Text_Score02_S/Text_Score02", player02_point_score);
  // This order sets the numbers used with ShowButton: 0 retry, 1 next stage, 2 exit.
  const char* buttons[] = {"EndUI/Button_Retry", "EndUI/Button_NextStage", "EndUI/Button_Exit"};
  for (size_t i = 0; i < 3; ++i)
    if (engine::Transform* t = board.Find(buttons[i])) button[i] = &t->gameObject();
}

void WorldUICtrl2::CloseStartUI() { Trigger("Close_Start"); }

void WorldUICtrl2::OpenFirstUI() {
  // The flag is true while the notice is open, so repeated calls do not fire the trigger again.
  if (isOnceUI) return;
  Trigger("Open_FirstTurn");
  isOnceUI = true;
}

void WorldUICtrl2::CloseFirstUI() {
  // Also returns if the exit panel was opened meanwhile, since OpenExitUI clears the flag.
  if (!isOnceUI) return;
  Trigger("Close_FirstTurn");
  isOnceUI = false;
}

void WorldUICtrl2::CloseEndUI() { Trigger("Close_End"); }

// ---- the result panel -------------------------------------------------------------------------

void WorldUICtrl2::SetScoreLight(int scoreP, int scoreC, std::array<engine::Handle<engine::Image>, 5>& lightImageP,
                                 std::array<engine::Handle<engine::Image>, 5>& lightImageC, int index) {
  // Each side has five lamps. Fewer than three arrows give index -1, which is dropped here.
  if (index < 0 || index >= 5) return;
  auto i = static_cast<size_t>(index);
  auto set = [this](engine::Handle<engine::Image>& image, size_t picture) {
    if (image) image->setSprite(scoreLight_spriteList[picture]);
  };
  if (scoreP == scoreC) {
    set(lightImageP[i], 1);
    set(lightImageC[i], 1);
  } else {
    set(lightImageP[i], scoreP > scoreC ? 2 : 3);
    set(lightImageC[i], scoreP > scoreC ? 3 : 2);
  }
}

void WorldUICtrl2::OpenEndUI(int gameScore_1p, int gameScore_2p, int pointScore_1p, int pointScore_2p,
                             int totalScore_1p, int totalScore_2p, int arrowCount) {
  // Cleared at the end of a set, so the flag turns true again only through a new use of the start
  // button.
  isSetStart = false;
  if (auto& gm = GameManager::instance()) {
    gm->playerScore = 0;
    gm->isPlayGame = false;
  }
  // Three arrows make a set, so 3 arrows light lamp 0 and 15 light lamp 4.
  SetScoreLight(pointScore_1p, pointScore_2p, scoreLight01_Image, scoreLight02_Image, arrowCount / 3 - 1);
  // A total of 4 with 27 in the last set reads 4(27), the bracketed part at size 50.
  auto points = [](int set, int last) { return fmt::format("{}<size=50>({})</size>", set, last); };
  for (auto& t : player01_point_score)
    if (t) t->setText(points(totalScore_1p, pointScore_1p));
  for (auto& t : player02_point_score)
    if (t) t->setText(points(totalScore_2p, pointScore_2p));
  if (auto& gm = GameManager::instance())
    for (auto& t : gm->turnMy)
      if (t) t->SetActive(false);
  // All buttons go off first, so the branches below only need to turn on the ones they want and
  // none is left over from an earlier panel.
  for (size_t i = 0; i < button.size(); ++i) ShowButton(i, false);

  Outcome outcome = Decide(totalScore_1p, totalScore_2p, arrowCount);
  if (outcome == Outcome::NextSet)
    pointScore(gameScore_1p, gameScore_2p, pointScore_1p, pointScore_2p, totalScore_1p, totalScore_2p, arrowCount);
  else
    EndMatch(outcome, totalScore_1p, totalScore_2p, arrowCount);
  // Comes after pointScore or EndMatch, since those choose the clip to be played.
  if (openSource) openSource->Play();
  Trigger("Open_End");
}

void WorldUICtrl2::EndMatch(Outcome outcome, int P, int C, int arrowCount) {
  auto& gm = GameManager::instance();
  int stage = gm ? gm->Stage() : 0;
  if (outcome == Outcome::Won) {
    // For a language without a word the text keeps what it had, but the word is still shown.
    if (auto w = Pick(kMatchWon)) WriteWord(text_win, *w);
    ShowWord(text_win, true);
    ShowWord(text_lose, false);
    ShowWord(text_draw, false);
    if (openSource) openSource->setClip(openSound_win);
    // A win up to stage 3 clears the level and offers the next stage; from stage 4 on only a retry
    // is offered. Without a GameManager the stage counts as 0 and takes the first path.
    if (stage <= 3) {
      if (gm) gm->ClearLevel();
      ShowButton(1, true);
    } else {
      ShowButton(0, true);
    }
    // The perfect-set achievement: a 6-0 win at arrow 9 with nine tens. A later 6-point win whose
    // first nine arrows happened to be tens is not a perfect match.
    if (gm && P == 6 && C == 0 && arrowCount == 9) {
      bool perfect = true;
      // Arrows are numbered from 1, so slot 0 of the score row is left out. One arrow below ten
      // makes the result false for good.
      for (int n = 1; n <= 9; ++n) perfect = perfect && gm->scoreArray[0][static_cast<size_t>(n)] == 10;
      if (perfect) gm->RankOrvek(MatchAchievements::PerfectSet(world()), 1);
    }
  } else {
    // Loss and draw differ only in their word; they share the losing sound and the retry button.
    auto& word = outcome == Outcome::Lost ? text_lose : text_draw;
    if (auto w = Pick(outcome == Outcome::Lost ? kMatchLost : kMatchDrawn)) WriteWord(word, *w);
    ShowWord(text_win, false);
    ShowWord(text_lose, outcome == Outcome::Lost);
    ShowWord(text_draw, outcome == Outcome::Drawn);
    ShowButton(0, true);
    if (openSource) openSource->setClip(openSound_lose);
  }
  // Exit is offered after every finished match, whichever branch ran.
  ShowButton(2, true);
  if (gm) {
    // The pointer changes from head to hands for the final panel, where the player has buttons to
    // choose from.
    if (gm->vrHeadPointer) gm->vrHeadPointer->SetActive(false);
    for (auto& p : gm->vrHandPointer)
      if (p) p->SetActive(true);
    gm->isEnd = true;
    // The player's total is reported after a loss or draw as well as after a win.
    gm->RankOrvek(MatchAchievements::MatchPoints(world()), P);
  }
}

void WorldUICtrl2::pointScore(int, int, int pointScore_1p, int pointScore_2p, int, int, int arrowCount) {
  // After 6 arrows this is "2", the number of the set just finished.
  std::string n = std::to_string(arrowCount / 3);
  // Compares the points of this set and not the totals, so a player who is behind in the match can
  // still read that the set was won.
  if (pointScore_1p > pointScore_2p) {
    if (auto w = Pick(kSetWon, n)) WriteWord(text_win, *w);
    ShowWord(text_win, true);
    ShowWord(text_lose, false);
  } else if (pointScore_1p < pointScore_2p) {
    if (auto w = Pick(kSetLost, n)) WriteWord(text_lose, *w);
    ShowWord(text_lose, true);
    ShowWord(text_win, false);
  } else {
    if (auto w = Pick(kSetDrawn, n)) WriteWord(text_draw, *w);
    ShowWord(text_win, false);
    ShowWord(text_lose, false);
  }
  // Stands after the branches because the one test covers both cases: it shows the draw word on a
  // tie and hides one left from an earlier set otherwise.
  ShowWord(text_draw, pointScore_1p == pointScore_2p);
  ShowButton(1, false);
  ShowButton(2, false);
  if (openSource) openSource->setClip(openSound_normal);
}

// ---- the exit panel and the controls ----------------------------------------------------------

void WorldUICtrl2::OpenExitUI() {
  if (isExitUI) return;
  Trigger("Open_Exit");
  // Lets the first-turn notice be opened again after the exit panel, since OpenFirstUI refuses
  // while this flag is true.
  isOnceUI = false;
  isExitUI = true;
  isUseExit = false;
  if (auto& gm = GameManager::instance())
    for (size_t i = 0; i < gm->vrHandPointer.size() && i < 3; ++i)
      if (gm->vrHandPointer[i]) gm->vrHandPointer[i]->SetActive(true);
}

void WorldUICtrl2::CloseExitUI() {
  if (!isExitUI) return;
  auto& gm = GameManager::instance();
  if (gm && gm->vrHeadPointer) gm->vrHeadPointer->SetActive(true);
  Trigger("Close_Exit");
  isOnceUI = isExitUI = isUseExit = false;
  // With the invite panel open the method ends here: the hand pointers stay on and the time scale
  // is left alone.
  if (isInviteUI) return;
  // The hand pointers are hidden only while a set is being played. OpenEndUI clears isPlayGame, so
  // over the result panel they stay for its buttons.
  if (gm && gm->isPlayGame)
    for (size_t i = 0; i < gm->vrHandPointer.size() && i < 3; ++i)
      if (gm->vrHandPointer[i]) gm->vrHandPointer[i]->SetActive(false);
  // Puts the game back to normal speed in case it was slowed or stopped while the panel was open;
  // OpenExitUI does not touch the time scale itself.
  world().time().setTimeScale(1);
}

void WorldUICtrl2::EnterStartButton() {
  // Entering the button sets the start flag just as a click does; the two handlers differ only in
  // their sound.
  isSetStart = true;
  PlayOn(buttonSource, enterButtonSound);
}

void WorldUICtrl2::ClickStartButton() {
  isSetStart = true;
  PlayOn(buttonSource, clickButtonSound);
}

void WorldUICtrl2::ClickButtonSound() { PlayOn(buttonSource, clickButtonSound); }

void WorldUICtrl2::ClickExitButton() {
  ClickButtonSound();
  LoadingSceneManager::LoadScene("Lobby");
}

// The portal button closes the panel as its close button does, or the panel would be gone while
// its flag still held the archer's button and kept the menu button from opening it again; the
// portal's own flag stays set for whoever handles the portal.
void WorldUICtrl2::ClickOrvekUICallButton() {
  ClickButtonSound();
  CloseExitUI();
  // Must follow CloseExitUI, which clears this flag when it closes the panel. If the panel was
  // already closed, the flag is set all the same.
  isUseExit = true;
}

void WorldUICtrl2::RetryButton() {
  world().Service<engine::Analytics>().LogEvent("Archery", "GameStart", "Single", 1);
  // The level is not changed, which is what separates a retry from NextStageButton.
  LoadingSceneManager::LoadScene("PlayGame");
}

void WorldUICtrl2::NextStageButton() {
  // The level is raised before the scene load is requested. Without game data the scene is still
  // loaded, with no change of level.
  if (auto& data = GameDataCtrl::instance()) data->SetLevel(data->GetLevel() + 1);
  world().Service<engine::Analytics>().LogEvent("Archery", "GameStart", "Single", 1);
  LoadingSceneManager::LoadScene("PlayGame");
}

// ---- small helpers ----------------------------------------------------------------------------

void WorldUICtrl2::Trigger(const char* name) {
  // Without an animator the trigger is dropped, yet the callers still update their open and closed
  // flags.
  if (worldAnim) worldAnim->SetTrigger(name);
}

void WorldUICtrl2::PlayOn(engine::Handle<engine::AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip) {
  // Unless the scene supplies a source there is none before SetData, and a button used that early
  // makes no sound.
  if (!source) return;
  source->setClip(clip);
  source->Play();
}

void WorldUICtrl2::ShowButton(size_t i, bool shown) {
  if (button[i]) button[i]->SetActive(shown);
}

void WorldUICtrl2::ShowWord(std::array<engine::Handle<engine::Text>, 2>& word, bool shown) {
  // The word's object is the outer text (the shadow) that carries the inner one.
  if (word[0]) word[0]->gameObject().SetActive(shown);
}

void WorldUICtrl2::WriteWord(std::array<engine::Handle<engine::Text>, 2>& word, const std::string& text) {
  // Writes the outer and the inner text alike, so the shadow always spells the same word as the
  // text in front of it.
  for (auto& t : word)
    if (t) t->setText(text);
}

}  // namespace game

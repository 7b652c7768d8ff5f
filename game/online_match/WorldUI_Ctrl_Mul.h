#pragma once
// The online match's in-world panel, created by the room master on both headsets. Its routines
// carry the match from panel to panel: the start panel, the opening of every turn, the end of
// every set with the set rules, the end screen and the results of a vanished opponent.
#include <array>
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkView.h"
#include "game/frontend/LocalizingManager.h"
#include "game/frontend/Singleton.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameManager_Mul;

class WorldUI_Ctrl_Mul : public Singleton<WorldUI_Ctrl_Mul> {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  static constexpr size_t kNameLabels = 5;

  engine::Handle<engine::NetworkView> pv;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Animator> anim_turn;
  bool isOnceStartUI = false;
  bool isFinishStartUI = false;
  bool isOnceTurnUI = false;
  bool isOnceEndUI = false;
  bool isOpenTurnUI = false;
  bool isLastEnd = false;
  bool isEndGame = false;

  // Template content.
  engine::Handle<engine::GameObject> start_UI, turn_UI;
  engine::Handle<engine::Image> Image_Player;
  std::array<engine::Handle<engine::GameObject>, 2> turnArrowUI;
  engine::Handle<engine::GameObject> turnArrow;
  std::array<engine::Handle<engine::Text>, 2> text_WLD;
  std::array<engine::Handle<engine::Text>, 2> text_Player;
  std::array<engine::Handle<engine::Text>, 2> player1_Score, player2_Score;
  std::array<engine::Handle<engine::Text>, 2> player1_SetScore, player2_SetScore;
  engine::Handle<engine::Image> player1_Image, player2_Image;
  std::array<engine::Handle<engine::Text>, kNameLabels> player1_Name, player2_Name;
  std::array<engine::Handle<engine::Text>, 2> player1_WinScore, player1_LoseScore, player1_Rate;
  std::array<engine::Handle<engine::Text>, 2> player2_WinScore, player2_LoseScore, player2_Rate;
  std::vector<engine::Handle<engine::GameObject>> OffObject, OnObject;
  engine::Handle<engine::GameObject> ExitButton;
  std::vector<engine::Handle<engine::Text>> text_Local;
  static const LocalizingManager::CaptionTable str_Local;

  void Awake() override;
  void Start() override;
  void Update() override;

  void CloseTurnUI();
  void CloseTurnUI_Func();
  void DisConnectedScore();
  void DisConnectedSleep();
  void EndGameUI();
  void ClickExitButton();
  void SerialWLR1(std::string WinScore, std::string LoseScore, std::string Rate);
  void SerialWLR2(std::string WinScore, std::string LoseScore, std::string Rate);

 private:
  enum class Result { Win, Lose, Draw, SetWin, SetLose, SetDraw, ShootOff };

  void FindNames();
  void ShowReceivedPlayers();
  engine::Routine CorStartUI();
  engine::Routine CorTurnUI();
  engine::Routine CorEndUI();
  void ShowDisconnected(bool won);
  void SetUpTurn(GameManager_Mul& gm);
  void EndDisconnected(bool won);
  void FillOwnQuiver(int arrows);
  void ShowResult(Result result);
  void PlayUIOn();

  // A resume clears isLastEnd, yet one disconnection result is all a headset shows and reports.
  bool disconnectionShown_ = false;
};

}  // namespace game

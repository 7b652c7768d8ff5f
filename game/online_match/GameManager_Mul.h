#pragma once
// The online match controller of the range "PlayGameMul", one on each headset: it creates the
// local archer, keeps the turn order, the shot clock and both players' scores, and is the end
// point of the match's remote calls. Both headsets reach every result from the same buffered
// score calls; each scores only its own player's shots; the room master owns the clock and wind.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/net/NetworkView.h"
#include "game/frontend/LocalizingManager.h"
#include "game/frontend/Singleton.h"
#include "game/online_match/E_Player.h"

namespace engine {
class AnimatorController;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Player_Ctrl_Mul;
class Target_Ctrl_Mul;
class Time_Ctrl_Mul;
class Quiver_Ctrl_Mul;
class WorldUI_Ctrl_Mul;

class GameManager_Mul : public Singleton<GameManager_Mul> {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  static constexpr float kTurnTime = 20.5f;
  static constexpr float kPauseAllowance = 20.0f;
  static constexpr int kSetShots = 6;

  // What the end-of-set table decides once a set (or the shoot-off) is finished.
  enum class SetEnd { NextSet, ShootOff, Player1Wins, Player2Wins, Draw };
  // How a headset's match ended, for its reports.
  enum class Outcome { Won, Lost, Draw, OpponentGone, DeclaredGone };

  static engine::Handle<GameManager_Mul>& instance() { return Instance(); }

  engine::Handle<engine::NetworkView> pv;
  engine::Handle<engine::GameObject> myPlayer;
  engine::Handle<Player_Ctrl_Mul> player_Ctrl;
  engine::Handle<engine::GameObject> vrHeadPointer;
  bool isGameStart = false;
  bool isSetStart = false;
  E_Player whatPlayer = E_Player::player_1;
  float score_Player_1 = 0, score_Player_2 = 0;
  int setScore_Player_1 = 0, setScore_Player_2 = 0;
  int shotCount = 0;
  int setCount = 0;
  float time = kTurnTime;
  bool isShotOff = false;
  bool isPauseNet = false;
  bool isDisconnect = false;
  float pauseCount = kPauseAllowance;

  // Scene content.
  std::array<engine::Handle<Target_Ctrl_Mul>, 2> target_Ctrl;
  std::array<engine::Handle<Time_Ctrl_Mul>, 2> time_Ctrl;
  std::array<engine::Handle<Quiver_Ctrl_Mul>, 2> quiver_Ctrl;
  std::array<engine::Handle<engine::Text>, 6> text_ScoreDisplay_Player_1, text_ScoreDisplay_Player_2;
  std::array<engine::Handle<engine::GameObject>, 2> image_turn;
  std::array<engine::Handle<engine::GameObject>, 4> turnArrow;
  std::vector<engine::Handle<engine::GameObject>> turnOffObjects, turnOffObject_P1, turnOffObject_P2;
  engine::Handle<engine::GameObject> Player01Avatar, Player02Avatar;
  std::shared_ptr<engine::AnimatorController> controller;
  engine::Handle<engine::GameObject> infoBanner, infoDisplay, windBanner, windDisplay;
  engine::Handle<engine::GameObject> trans_Cams;
  std::vector<engine::Handle<engine::Text>> text_Local;
  static const LocalizingManager::CaptionTable str_Local;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool isPaused) override;
  void OnPlayerLeftRoom(const engine::NetworkPlayer& otherPlayer) override;
  void OnDisconnected(const std::string& cause) override;

  void CreatPlayer();
  void CreateWorldUI();
  void P1ScoreUp_Fuc(int score, int setCount, float goDistance);
  void P2ScoreUp_Fuc(int score, int setCount, float goDistance);
  void TimeReset_Func(int num);
  void P1SetScoreUp_Fuc(int score);
  void P2SetScoreUp_Fuc(int score);
  void SetScoreUp();
  void OffChargePlayer();
  void RankOrvek(std::string ID, int val);
  void LobbyHeadUISet() {}

  // Remote calls.
  void StartGame();
  void OnWindStart();
  void SerialIK1();
  void SerialIK2();
  // The body solver of player 1's or player 2's avatar on or off: off, the avatar keeps its last
  // pose and no longer follows its rig.
  void SetAvatarSolver(E_Player player, bool on);
  void P1ScoreUp(int score, int Count, float goDisTance);
  void P2ScoreUp(int score, int Count, float goDisTance);
  void P1SetScoreUp(int score);
  void P2SetScoreUp(int score);
  void TimeReset(int num);
  void GiveBoolRPC(bool b);
  void GiveDisconnect();

  // This headset made the room and was its master when the range started: player 1.
  bool IsMaster() const;
  E_Player LocalPlayer() const { return IsMaster() ? E_Player::player_1 : E_Player::player_2; }
  bool IsMyTurn() const { return whatPlayer == LocalPlayer(); }
  engine::Handle<Quiver_Ctrl_Mul> OwnQuiver() const;
  engine::Handle<engine::GameObject> OwnAvatar() const { return IsMaster() ? Player01Avatar : Player02Avatar; }
  // The end-of-set table, on the finished set count, the set points and the finished set's scores.
  static SetEnd DecideSetEnd(int setCount, int p1, int p2, float s1, float s2);
  SetEnd DecideSetEnd() const;
  // The sound, achievements and match records of a finished match, for this headset's own player.
  void ReportResult(Outcome outcome);
  void UploadRecord(const std::string& name, const std::string& result);
  bool MatchOver() const;
  // The panel is the room master's object and leaves with it, so the way back to the lobby after
  // a disconnection result is kept here, with the scene.
  void ReturnToLobby(float seconds);

 private:
  WorldUI_Ctrl_Mul* WorldUI() const;
  void PlaceBoards(bool master);
  void TakeRig(engine::GameObject& rig);
  void BindAvatar(const char* rigName, engine::GameObject* avatar);
  void RunTurn();
  void EndTurn();
  void ShowClock();
  void SendScore(const char* call, int score, int count, float goDistance);
  void ScoreUp(E_Player player, int score, int Count, float goDisTance);
  void EndSet();
  bool FromPlayer(E_Player player, const char* call) const;
  static bool CheckScoreCall(const char* call, int score, int Count, float goDisTance);
  engine::Routine CorWindStart();
  engine::Routine CorTurnSet();
  engine::Routine CorSetEndUI();
  engine::Routine CorDisconnectCheck();
  engine::Routine SerialIKAVA();
  engine::Routine CorRankOrvek(std::string ID, int val);
  engine::Routine CorReturnToLobby(float seconds);

  int player1Actor_ = 0;
  bool isPlayer1_ = false;
};

}  // namespace game

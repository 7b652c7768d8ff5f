#pragma once
// The single-play match controller of the range "PlayGame": sets the range up, launches every
// arrow and hears how each was resolved, runs the shot clock and its lights, records the scores,
// evaluates each set, ends the match, reports achievements and saves stage progress.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {
class Animator;
class AnimatorController;
class AudioClip;
class AudioSource;
class GameObject;
class Material;
struct Sprite;
class Transform;
}  // namespace engine

namespace game {

class UnitBase;
class TargetCtrl;
class TimeCountCtrl;
class WindDisplayCtrl;
class ScoreBoardCtrl;
class PointUpEffect;

class GameManager : public engine::Component {
  ENGINE_METHODS(engine::Component)
  ENGINE_FIELDS(engine::Component)
 public:
  enum class State { Red = 0, Green = 1, Yellow = 2 };
  static constexpr int kShooters = 2;
  static constexpr int kColumns = 16;  // column 0 the running total, 1..15 the arrows
  // The stage the range plays when it was started without the app-wide state (straight into the
  // scene): one value for the computer shown, the computer that shoots, the display, the wind.
  static constexpr int kFallbackStage = 2;

  static engine::Handle<GameManager>& instance();

  State currentState = State::Red;
  std::array<engine::Handle<engine::Transform>, 3> reloadArrows;
  float windDir = 0;
  std::array<float, 2> extraScore{};
  float readyTime = 5.0f;
  float warningTime = 10.0f;
  float drag = 0.5f;
  float gravity = -5.81f;
  std::array<std::array<int, kColumns>, kShooters> scoreArray{};
  int oneSetRound = 3;
  int finalRound = 15;
  bool isExtra = false;
  std::array<int, 2> setWin{};
  float windForce = 0;
  float shotTime = 20.0f;
  float currentTime = 20.0f;
  int arrowCount = 1;
  int playerSet = 0;
  int cpuSet = 0;
  int windType = 0;
  bool isPlayGame = false;
  bool isStart = false;
  bool isHitTarget = false;
  bool isEnd = false;
  float windCos = 1;
  float windSin = 0;

  // Scene content.
  std::vector<engine::Handle<engine::GameObject>> cpuLevel;
  engine::Handle<engine::GameObject> vrHeadPointer;
  std::vector<engine::Handle<engine::GameObject>> vrHandPointer;
  engine::Handle<engine::GameObject> QuiverBelt;
  std::array<engine::Handle<engine::GameObject>, 2> turnMy;
  std::array<engine::Handle<engine::GameObject>, 2> turnCPU;
  std::vector<engine::Handle<engine::GameObject>> turnOffObject;
  std::array<engine::Handle<UnitBase>, kShooters> unitBase;
  std::vector<engine::Handle<TimeCountCtrl>> timeCountCtrl;
  std::vector<engine::Handle<WindDisplayCtrl>> windDisplayCtrl;
  std::array<engine::Handle<ScoreBoardCtrl>, kShooters> scoreBoard;
  std::array<engine::Handle<TargetCtrl>, kShooters> targetCtrl;
  engine::Handle<engine::Transform> reloadTr;
  engine::Handle<engine::Transform> catchArrowTr;
  engine::Handle<engine::Animator> windAnim;
  std::shared_ptr<engine::AnimatorController> controller;
  std::vector<std::shared_ptr<engine::Sprite>> numSprite;
  std::vector<std::shared_ptr<engine::AudioClip>> numberAudio;
  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<engine::AudioSource> audio_hit, audio_catch, audio_catch2, audio_cheer, audio_ohh;
  engine::Handle<PointUpEffect> pointUpEff, pointUpEff2;
  std::shared_ptr<engine::Material> greenMaterial;
  int playerScore = 0;
  int cpuScore = 0;
  // Ends of this match closed by the clock rather than by both arrows; the desktop window tells
  // the player when one more is.
  int timedOutEnds = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Launch and the arrows' callbacks.
  bool ShotArrow(engine::Transform& spawnTr, engine::Vector3 targetPoint, float force, int playerNum);
  engine::Vector3 GetVelocityAtoB(engine::Vector3 A, engine::Vector3 B, float t) const;
  void HitTarget(int playerNum, engine::Vector3 hitPoint);
  void HitAnyTarget(int playerNum);
  void FailTarget(int playerNum, engine::Vector3 hitPoint);
  void PlayHitSound();

  // The match.
  void StartButton();
  void GameStart();
  void ReloadArrowSpawn();
  bool CatchingArrow();
  void UnitsEndCheck();
  void CheckScoreBoard(int fadeState);
  void SetScoreCount(int owner, int score, engine::Vector3 position, float distance);
  void DelayStart();
  engine::Routine OpenTurnUI();
  void DelayAudio();
  void RankOrvek(std::string ID, int val);
  void ClearLevel();
  void Retry();
  void ClickNextButton();
  void Locker();
  void ClickLoadSceneButton(std::string sceneName);

  // The wind.
  void ResetWind();
  void WindChange();
  engine::Vector2 WindVector() const { return {windForce * windSin, windForce * windCos}; }

  // The stage of this match: the app-wide one, or the fallback.
  int Stage() const;
  bool HasAppState() const;
  // The player's archer and the computer, as their own classes.
  class Player_Ctrl* Player() const;
  class CPU_Ctrl* Cpu() const;

 private:
  UnitBase* Shooter(int playerNum) const;
  void SetupQuiver();
  engine::Routine CorReloadArrowSpawn();
  engine::Routine CorOpening();
  engine::Routine CorTurnSet();
  engine::Routine CorRankOrvek(std::string ID, int val);
  engine::Routine CorLoadScene(std::string sceneName);
  void EvaluateSet();
  void TimeOut();
  void ShowWind();
  void ForEachTimer(const std::function<void(TimeCountCtrl&)>& f);

  // Whose arrow of the running end has been resolved (scored, missed or timed out).
  std::array<bool, kShooters> resolvedThisEnd_{};
  // Who was timed out in the running end: an arrow of theirs that lands later scores nothing.
  std::array<bool, kShooters> timedOut_{};
  engine::Coroutine reloadRoutine_;
  engine::Coroutine turnSetRoutine_;
  bool setJustEvaluated_ = false;
};

}  // namespace game

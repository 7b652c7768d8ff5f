/*
 * Runs a single-play match end by end, with one arrow per shooter in each end. Update spends
 * currentTime, takes the state from Red through Green to Yellow, and closes the end once both
 * arrows are resolved, nobody is in play or the clock has run out. Arrows report back through the
 * hit and fail callbacks and SetScoreCount, which files results under arrowCount. CheckScoreBoard
 * then starts CorTurnSet, which evaluates a finished set, advances arrowCount, draws a new wind
 * and sets isStart so that Update runs again. In the per-shooter arrays index 0 is the player and
 * 1 the computer.
 */
#include "game/match/GameManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/frontend/FirstRegistered.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Canvas.h"
#include "game/frontend/FadeManager.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/match/ArrowCtrl.h"
#include "game/match/CPU_Ctrl.h"
#include "game/match/FlightCurve.h"
#include "game/match/MatchAchievements.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/PointUpEffect.h"
#include "game/match/ScoreBoardCtrl.h"
#include "game/match/SetActiveAll.h"
#include "game/match/TargetCtrl.h"
#include "game/match/TimeCountCtrl.h"
#include "game/match/UnitBase.h"
#include "game/match/ApplyWind.h"
#include "game/match/WindDisplayCtrl.h"
#include "game/match/WorldUICtrl2.h"
#include "game/persistence/SettingDataCtrl.h"
#include "game/persistence/UserData.h"
#include "game/services/GameServicesManager.h"

namespace game {

// Built once, on the first call, on top of the inherited table. currentState, timedOutEnds and the
// private members are not in it.
const engine::FieldTable& GameManager::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("reloadArrows", &GameManager::reloadArrows)
                                              .Add("windDir", &GameManager::windDir)
                                              .Add("extraScore", &GameManager::extraScore)
                                              .Add("readyTime", &GameManager::readyTime)
                                              .Add("warningTime", &GameManager::warningTime)
                                              .Add("drag", &GameManager::drag)
                                              .Add("gravity", &GameManager::gravity)
                                              .Add("scoreArray", &GameManager::scoreArray)
                                              .Add("oneSetRound", &GameManager::oneSetRound)
                                              .Add("finalRound", &GameManager::finalRound)
                                              .Add("isExtra", &GameManager::isExtra)
                                              .Add("setWin", &GameManager::setWin)
                                              .Add("windForce", &GameManager::windForce)
                                              .Add("shotTime", &GameManager::shotTime)
                                              .Add("currentTime", &GameManager::currentTime)
                                              .Add("arrowCount", &GameManager::arrowCount)
                                              .Add("playerSet", &GameManager::playerSet)
                                              .Add("cpuSet", &GameManager::cpuSet)
                                              .Add("windType", &GameManager::windType)
                                              .Add("isPlayGame", &GameManager::isPlayGame)
                                              .Add("isStart", &GameManager::isStart)
                                              .Add("isHitTarget", &GameManager::isHitTarget)
                                              .Add("isEnd", &GameManager::isEnd)
                                              .Add("windCos", &GameManager::windCos)
                                              .Add("windSin", &GameManager::windSin)
                                              .Add("cpuLevel", &GameManager::cpuLevel)
                                              .Add("vrHeadPointer", &GameManager::vrHeadPointer)
                                              .Add("vrHandPointer", &GameManager::vrHandPointer)
                                              .Add("QuiverBelt", &GameManager::QuiverBelt)
                                              .Add("turnMy", &GameManager::turnMy)
                                              .Add("turnCPU", &GameManager::turnCPU)
                                              .Add("turnOffObject", &GameManager::turnOffObject)
                                              .Add("unitBase", &GameManager::unitBase)
                                              .Add("timeCountCtrl", &GameManager::timeCountCtrl)
                                              .Add("windDisplayCtrl", &GameManager::windDisplayCtrl)
                                              .Add("scoreBoard", &GameManager::scoreBoard)
                                              .Add("targetCtrl", &GameManager::targetCtrl)
                                              .Add("reloadTr", &GameManager::reloadTr)
                                              .Add("catchArrowTr", &GameManager::catchArrowTr)
                                              .Add("windAnim", &GameManager::windAnim)
                                              .Add("controller", &GameManager::controller)
                                              .Add("numSprite", &GameManager::numSprite)
                                              .Add("numberAudio", &GameManager::numberAudio)
                                              .Add("audioSource", &GameManager::audioSource)
                                              .Add("audio_hit", &GameManager::audio_hit)
                                              .Add("audio_catch", &GameManager::audio_catch)
                                              .Add("audio_catch2", &GameManager::audio_catch2)
                                              .Add("audio_cheer", &GameManager::audio_cheer)
                                              .Add("audio_ohh", &GameManager::audio_ohh)
                                              .Add("pointUpEff", &GameManager::pointUpEff)
                                              .Add("pointUpEff2", &GameManager::pointUpEff2)
                                              .Add("greenMaterial", &GameManager::greenMaterial)
                                              .Add("playerScore", &GameManager::playerScore)
                                              .Add("cpuScore", &GameManager::cpuScore);
  return table;
}

using engine::Vector3;

engine::Handle<GameManager>& GameManager::instance() { return RegisteredInstance<GameManager>(); }

// Invoke names DelayStart and DelayAudio by string, so these entries and those calls must keep the
// same spelling.
const engine::MethodTable& GameManager::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("StartButton", &GameManager::StartButton)
                                               .Add("DelayStart", &GameManager::DelayStart)
                                               .Add("DelayAudio", &GameManager::DelayAudio)
                                               .Add("Retry", &GameManager::Retry)
                                               .Add("ClickNextButton", &GameManager::ClickNextButton)
                                               .Add("Locker", &GameManager::Locker)
                                               .Add("ClickLoadSceneButton", &GameManager::ClickLoadSceneButton);
  return table;
}

// ---- setting up -------------------------------------------------------------------------------

bool GameManager::HasAppState() const { return static_cast<bool>(GameDataCtrl::instance()); }

// The clamp keeps the result within 0 to 4, so a level of 7 plays as stage 4 and -1 as stage 0.
int GameManager::Stage() const {
  auto& data = GameDataCtrl::instance();
  return data ? std::clamp(data->GetLevel(), 0, 4) : kFallbackStage;
}

Player_Ctrl* GameManager::Player() const { return Player_Ctrl::instance().get(); }
CPU_Ctrl* GameManager::Cpu() const { return CPU_Ctrl::instance().get(); }

// When RegisterFirst turns this manager down, nothing below runs, so it neither switches on a
// computer archer nor adds the second scene.
void GameManager::Awake() {
  if (!RegisterFirst(instance(), *this)) return;
  int stage = Stage();
  // The size test comes before the index. A list that is too short or an empty entry is logged,
  // and unitBase[1] stays as it was.
  if (static_cast<size_t>(stage) < cpuLevel.size() && cpuLevel[static_cast<size_t>(stage)]) {
    engine::GameObject& cpu = *cpuLevel[static_cast<size_t>(stage)];
    cpu.SetActive(true);
    unitBase[1] = cpu.GetComponent<CPU_Ctrl>();
  } else {
    engine::Log::Errorf("GameManager: the range has no computer archer for stage {}", stage);
  }
  world().scenes().LoadScene("777777777", engine::LoadSceneMode::Additive);
}

// Overwrites the match settings whatever the fields held before, so a shotTime or gravity set
// earlier does not survive. playerScore and cpuScore are not reset here because the first arrow of
// each set zeroes them.
void GameManager::Start() {
  FadeManager::StartFadeIn(1.0f);
  if (auto& ui = WorldUICtrl2::instance()) ui->SetData("Player", "CPU", Stage(), 5);
  SetActiveAll(vrHandPointer, true);
  if (QuiverBelt) {
    bool right = SettingDataCtrl::instance().IsRightHanded();
    // A negative x scale mirrors the belt for a left-handed player.
    QuiverBelt->transform().setLocalScale(right ? Vector3(1, 1, 1) : Vector3(-1, 1, 1));
  }
  ResetWind();
  scoreArray = {};
  for (auto& board : scoreBoard)
    if (board) board->ClearScoreBoard(0);
  setWin = {};
  extraScore = {};
  readyTime = 5.0f;
  warningTime = 10.0f;
  drag = 0.5f;
  // Negative because FlightCurve adds gravity to the height; a positive value would bend the
  // arrows upwards.
  gravity = -5.81f;
  currentState = State::Red;
  isExtra = false;
  oneSetRound = 3;
  finalRound = 15;
  shotTime = 20.0f;
  currentTime = 20.0f;
  arrowCount = 1;
  playerSet = cpuSet = windType = 0;
  isPlayGame = isStart = isHitTarget = isEnd = false;
  // Has to follow the assignment of oneSetRound, which decides how many arrows are made.
  SetupQuiver();
}

// Makes the quiver's arrows once, hidden, under reloadTr. CorReloadArrowSpawn shows them and
// CatchingArrow hides them again, so the same three serve the whole match. A failed Instantiate
// ends the loop and leaves the later slots untouched; the users of reloadArrows test for that.
void GameManager::SetupQuiver() {
  if (!reloadTr) return;
  for (int i = 0; i < oneSetRound && i < static_cast<int>(reloadArrows.size()); ++i) {
    engine::GameObject* arrow =
        world().Instantiate("Prefab/ArrowPref_Quiver", reloadTr->position(), reloadTr->rotation());
    if (!arrow) return;
    engine::Transform& t = arrow->transform();
    t.setLocalScale(Vector3::one());
    t.SetParent(reloadTr.get(), true);
    arrow->SetActive(false);
    reloadArrows[static_cast<size_t>(i)] = &t;
  }
}

// ---- launch and the arrows' callbacks ---------------------------------------------------------

UnitBase* GameManager::Shooter(int playerNum) const {
  // Null for an index outside 0 and 1 as well as for an empty slot, so callers test the result.
  if (playerNum < 0 || playerNum >= kShooters) return nullptr;
  return unitBase[static_cast<size_t>(playerNum)].get();
}

// Turns a draw force into a flight time and solves for the velocity that meets targetPoint after
// it. Returns true only when an arrow was launched; a shooter that is missing or not in play, a
// zero distance and a broken prefab all give false.
bool GameManager::ShotArrow(engine::Transform& spawnTr, Vector3 targetPoint, float force, int playerNum) {
  UnitBase* shooter = Shooter(playerNum);
  if (!shooter || !shooter->isPlay()) return false;
  // The floor keeps the flight time finite: a force of 0 or below counts as 0.1 instead of
  // dividing by zero or giving a negative time.
  float f = std::max(force, 0.1f);
  Vector3 A = spawnTr.position();
  Vector3 B = targetPoint;
  float D = (A - B).magnitude();
  if (D <= 0.0f) {
    // A zero-length flight has no velocity to solve for.
    engine::Log::Warningf("ShotArrow: the target point is the spawn point (shooter {}); no arrow launched", playerNum);
    return false;
  }
  engine::GameObject* arrow = world().Instantiate("Prefab/ArrowPref", A, spawnTr.rotation());
  if (!arrow) return false;
  auto* ctrl = arrow->GetComponent<ArrowCtrl>();
  if (!ctrl) {
    engine::Log::Error("ShotArrow: \"Prefab/ArrowPref\" carries no ArrowCtrl");
    // Without this the unusable arrow would stay behind at the spawn point.
    world().Destroy(*arrow);
    return false;
  }
  // The average speed over the straight distance is 50 times the force: 70 units at force 1 take
  // 1.4 s, and at the lowest force of 0.1 they take 14 s.
  float t = D / (f * 50.0f);
  // The arrow gets the same wind the velocity was solved with. With a different one the terms
  // would no longer cancel at B and the arrow would pass beside it.
  ctrl->SetPlay(playerNum, GetVelocityAtoB(A, B, t), WindVector(), B);
  return true;
}

// t must not be zero, since the solution divides by it. For a level shot of 70 units along z in
// 1.4 s without wind, the straight speed is 50 and the rise 5.81 * 1.4 / 2 = 4.07; both are
// multiplied by 1 + 0.5 * 1.4 = 1.7 for drag, giving about 85 forward and 6.9 up.
Vector3 GameManager::GetVelocityAtoB(Vector3 A, Vector3 B, float t) const {
  return FlightCurve::LaunchVelocity(A, B, t, gravity, drag, WindVector());
}

// playerNum must be 0 or 1 because it indexes targetCtrl directly. The shooter is stopped before
// the target hears of the hit, and isHitTarget ends up true for the player's arrow and false for
// the computer's.
void GameManager::HitTarget(int playerNum, Vector3 hitPoint) {
  if (UnitBase* s = Shooter(playerNum)) s->StopPlayer();
  if (TargetCtrl* target = targetCtrl[static_cast<size_t>(playerNum)].get()) target->HitTarget(playerNum, hitPoint, false);
  isHitTarget = playerNum == 0;
}

// Same handling as HitTarget but without telling a TargetCtrl, so no score comes from this call.
void GameManager::HitAnyTarget(int playerNum) {
  if (UnitBase* s = Shooter(playerNum)) s->StopPlayer();
  isHitTarget = playerNum == 0;
}

// A miss is recorded as a score of 0, which also marks the arrow as resolved so that the end can
// close. In extra mode the miss distance is what gets stored. isHitTarget turns true for either
// shooter here.
void GameManager::FailTarget(int playerNum, Vector3 hitPoint) {
  if (UnitBase* s = Shooter(playerNum)) s->StopPlayer();
  SetScoreCount(playerNum, 0, hitPoint, TargetCtrl::kMissDistance);
  isHitTarget = true;
}

void GameManager::PlayHitSound() {
  if (audio_hit) audio_hit->Play();
}

// ---- the opening and the quiver ---------------------------------------------------------------

void GameManager::StartButton() {
  // The quiver fills while the opening runs. Three hidden arrows take 3 * 0.5 s plus 0.8 s, about
  // 2.3 s, so isPlayGame is normally set just before CorOpening puts the archers in play at about
  // 2.5 s.
  ReloadArrowSpawn();
  StartCoroutine(CorOpening());
}

engine::Routine GameManager::CorOpening() {
  SetActiveAll(vrHandPointer, false);
  if (vrHeadPointer) vrHeadPointer->SetActive(true);
  if (auto& ui = WorldUICtrl2::instance()) ui->CloseStartUI();
  co_await engine::Wait(1.5f);
  if (auto& ui = WorldUICtrl2::instance()) ui->OpenFirstUI();
  co_await engine::Wait(1.0f);
  // The archers are in play from here, but the clock stands still until GameStart sets isStart.
  for (auto& u : unitBase)
    if (u) u->SetPlay(true);
}

// Starts the clock in Red with half a second left. Update counts only while the player holds, so
// the first Green comes after half a second of holding, not at once.
void GameManager::GameStart() {
  SetActiveAll(vrHandPointer, false);
  if (auto& ui = WorldUICtrl2::instance()) ui->CloseFirstUI();
  isStart = true;
  currentTime = 0.5f;
  currentState = State::Red;
  ForEachTimer([](TimeCountCtrl& t) { t.StartCount(); });
}

// An earlier fill is stopped first; two running together would show arrows out of step and each
// set isPlayGame.
void GameManager::ReloadArrowSpawn() {
  StopCoroutine(reloadRoutine_);
  reloadRoutine_ = StartCoroutine(CorReloadArrowSpawn());
}

engine::Routine GameManager::CorReloadArrowSpawn() {
  // Starts at the slot of the current arrow so that arrows already shot in this set stay hidden:
  // arrowCount 1 or 4 starts at slot 0, arrowCount 5 at slot 1. Only an arrow that was hidden
  // costs the half-second wait.
  for (int i = (arrowCount - 1) % oneSetRound; i < oneSetRound; ++i) {
    auto& arrow = reloadArrows[static_cast<size_t>(i)];
    if (arrow && !arrow->gameObject().activeSelf()) {
      arrow->gameObject().SetActive(true);
      co_await engine::Wait(0.5f);
    }
  }
  SetActiveAll(turnMy, true);
  co_await engine::Wait(0.8f);
  isPlayGame = true;
}

bool GameManager::CatchingArrow() {
  Player_Ctrl* player = Player();
  if (!catchArrowTr || !player) return false;
  // The comparison is on squared distance, so the hand has to be within about 0.84 units, the
  // square root of 0.7.
  if ((catchArrowTr->position() - player->GetHandPos()).sqrMagnitude() >= 0.7f) return false;
  // The slot matches the start index of CorReloadArrowSpawn, so the arrow taken is the first one
  // still showing. An empty slot still counts as a catch.
  auto& arrow = reloadArrows[static_cast<size_t>((arrowCount - 1) % oneSetRound)];
  if (arrow) arrow->gameObject().SetActive(false);
  return true;
}

// ---- the shot clock ---------------------------------------------------------------------------

void GameManager::Update() {
  // isStart is off between ends, which rests the clock, the lights and the end check together.
  if (!isStart) return;
  Player_Ctrl* player = Player();
  // Both the clock and the drifting wind move only while the player holds; otherwise currentTime
  // keeps its value.
  if (player && player->isHold) {
    currentTime -= time().deltaTime();
    WindChange();
  }
  // Opens an end. The archers must be put in play before UnitsEndCheck runs further down in the
  // same frame, or it would find nobody in play and close the end at once.
  if (currentState == State::Red && currentTime <= 0) {
    SetActiveAll(vrHandPointer, false);
    currentState = State::Green;
    currentTime = shotTime;
    resolvedThisEnd_ = {};  // a late arrow of the last end does not count for this one
    // Cleared here and not when the end closes, so that an arrow landing in the pause after a
    // timeout is still refused by SetScoreCount.
    timedOut_ = {};
    ForEachTimer([](TimeCountCtrl& t) { t.SetlightState(0); });
    for (auto& u : unitBase)
      if (u) u->SetPlay(true);
  }
  if (currentState == State::Green && currentTime <= warningTime) {
    currentState = State::Yellow;
    ForEachTimer([](TimeCountCtrl& t) { t.SetlightState(1); });
  }
  if (currentState == State::Green || currentState == State::Yellow) UnitsEndCheck();
  if (isPlayGame) {
    float shown = currentTime;
    ForEachTimer([shown](TimeCountCtrl& t) { t.SetText(shown); });
  }
  // The lower bound is exclusive on purpose of the value 0.5, at which currentTime rests in Red: a
  // waiting clock does not set the computer off, only one running down through the last second.
  if (currentTime > 0.5f && currentTime <= 1.0f) {
    // The computer goes ahead even if the player keeps holding.
    if (CPU_Ctrl* cpu = Cpu()) cpu->isHold = true;
    isHitTarget = true;
  }
}

// Closes an end either because the arrows are done or because the clock has passed its grace time.
// Update calls it only in Green and Yellow, so the pause in Red does not count as an end with
// nobody in play.
void GameManager::UnitsEndCheck() {
  bool anyInPlay = false;
  for (auto& u : unitBase)
    if (u && u->isPlay()) anyInPlay = true;
  // Both arrows resolved closes the end too: the player is put back in play 4 s after its arrow,
  // and a slow frame can delay the computer's arrow past that moment, which would leave the end
  // open for ever.
  bool bothResolved = resolvedThisEnd_[0] && resolvedThisEnd_[1];
  if (!anyInPlay || bothResolved) {
    resolvedThisEnd_ = {};
    // Stops Update from coming back here next frame. Otherwise CheckScoreBoard would restart
    // CorTurnSet every frame and it would never get past its first wait.
    isStart = false;
    CheckScoreBoard(0);
    return;
  }
  // The clock runs 2 s beyond zero before the end is forced shut, so with a shotTime of 20 the
  // player can hold for 22 s.
  if (currentTime > -2.0f) return;
  TimeOut();
}

// Gives 0 to the shooters still in play and takes them out of it. A shooter whose arrow was
// already scored is out of play by then and keeps that score.
void GameManager::TimeOut() {
  ++timedOutEnds;
  SetActiveAll(turnOffObject, true);
  for (int s = 0; s < kShooters; ++s) {
    UnitBase* u = Shooter(s);
    if (!u || !u->isPlay()) continue;
    scoreArray[static_cast<size_t>(s)][static_cast<size_t>(arrowCount)] = 0;
    // A set's running score starts over with its first arrow even when that arrow scored nothing,
    // or the board would carry the last set's total into this one.
    if ((arrowCount - 1) % 3 == 0) (s == 0 ? playerScore : cpuScore) = 0;
    // From here until the next Green, SetScoreCount ignores an arrow of this shooter.
    timedOut_[static_cast<size_t>(s)] = true;
    u->SetPlay(false);
  }
  resolvedThisEnd_ = {};
  SetActiveAll(turnMy, false);
  CheckScoreBoard(0);
  isStart = isHitTarget = false;
  if (Player_Ctrl* player = Player()) {
    player->ResetDrawState();
    currentTime = 0.5f;
    player->DelayStopPlayer();
  } else {
    currentTime = 0.5f;
  }
}

// ---- scores -----------------------------------------------------------------------------------

void GameManager::SetScoreCount(int owner, int score, Vector3 position, float distance) {
  // Files one resolved arrow: it marks the shooter as resolved, stores the result under
  // arrowCount, updates the board and takes the shooter out of play. The timeout test comes before
  // all of that, so a late arrow changes neither scores nor sound.
  if (owner < 0 || owner >= kShooters) return;
  auto row = static_cast<size_t>(owner);
  if (timedOut_[row]) {
    // The computer may have loosed just before the clock ran out; its end already scored 0.
    engine::Log::Infof("Arrow of shooter {} landed after its end timed out; it scores nothing", owner);
    return;
  }
  // Scores 1 to 10 use the clip at score - 1, so a 7 takes index 6. A 0 has no clip and stays
  // silent here. The clip is set now and played by DelayAudio 0.4 s later.
  if (score >= 1 && score <= 10 && static_cast<size_t>(score) <= numberAudio.size() && audioSource) {
    audioSource->setClip(numberAudio[static_cast<size_t>(score - 1)]);
    Invoke("DelayAudio", 0.4f);
  }
  resolvedThisEnd_[row] = true;
  // Extra mode keeps the distance instead of the points and leaves scoreArray alone. Otherwise
  // column 0 collects the match total beside the arrow's own column.
  if (!isExtra) {
    scoreArray[row][static_cast<size_t>(arrowCount)] = score;
    scoreArray[row][0] += score;
  } else {
    extraScore[row] = distance;
  }
  bool firstOfSet = (arrowCount - 1) % 3 == 0;
  // Board cells count sets from 1: arrows 1 to 3 give cell 1, arrows 4 to 6 cell 2 and arrow 15
  // cell 5.
  int cell = (arrowCount - 1) / 3 + 1;
  if (owner == 1) {
    // cpuScore and playerScore hold the running total of the current set only, so the first arrow
    // of a set starts them over.
    if (firstOfSet) cpuScore = 0;
    cpuScore += score;
    if (scoreBoard[1]) scoreBoard[1]->SetScore(cell, cpuScore);
    // Colours the winner's cell at the computer's third arrow of a set; equal totals colour none.
    // SetCellMaterial gets an index one lower than SetScore does: at arrow 6 it is 1 against cell
    // 2.
    if ((arrowCount - 1) % oneSetRound == 2 && playerScore != cpuScore) {
      auto& winner = playerScore > cpuScore ? scoreBoard[0] : scoreBoard[1];
      if (winner) winner->SetCellMaterial((arrowCount - 1) / 3, greenMaterial);
    }
    if (UnitBase* u = Shooter(1)) u->SetPlay(false);
    if (pointUpEff2) pointUpEff2->StartPointUp(score, position, true);
  } else {
    if (firstOfSet) playerScore = 0;
    if (score == 0 && audio_ohh) audio_ohh->Play();
    if (score == 10) {
      RankOrvek(MatchAchievements::TenRing(world()), 1);
      if (audio_cheer) audio_cheer->Play();
    }
    playerScore += score;
    if (scoreBoard[0]) scoreBoard[0]->SetScore(cell, playerScore);
    if (UnitBase* u = Shooter(0)) u->SetPlay(false);
    if (pointUpEff) pointUpEff->StartPointUp(score, position, false);
  }
}

void GameManager::DelayAudio() {
  if (audioSource) audioSource->Play();
}

// ---- between arrows and sets ------------------------------------------------------------------

void GameManager::CheckScoreBoard(int /*fadeState*/) {
  // Only one CorTurnSet may be running, since each full pass advances arrowCount.
  StopCoroutine(turnSetRoutine_);
  turnSetRoutine_ = StartCoroutine(CorTurnSet());
}

// Carries the match from one end to the next behind a fade. The reset happens while the screen is
// dark, and isStart is set only after the state and clock are back at their Red values.
engine::Routine GameManager::CorTurnSet() {
  co_await engine::Wait(1.5f);
  FadeManager::StartFadeOut(1.0f);
  // As long as the fade-out, so the player is moved back only once the fade is over.
  co_await engine::Wait(1.0f);
  auto& ui = WorldUICtrl2::instance();
  if (!(ui && ui->isExitUI) && vrHeadPointer) vrHeadPointer->SetActive(true);
  if (Player_Ctrl* player = Player()) player->ReturnToStart();
  isPlayGame = true;
  SetActiveAll(turnMy, true);
  co_await engine::Wait(0.3f);
  FadeManager::StartFadeIn(1.0f);
  currentState = State::Red;
  currentTime = 0.5f;
  ForEachTimer([](TimeCountCtrl& t) {
    t.SetlightState(2);
    t.SetText(0);
  });
  // Worked out before arrowCount moves on: at arrow 3 it is 2 % 3 == 2, while after the increment
  // it would be 0.
  bool setEnded = (arrowCount - 1) % oneSetRound == 2;
  if (setEnded) EvaluateSet();
  // After the last set isStart stays false, so Update does nothing more and no further arrow or
  // wind is prepared.
  if (isEnd) co_return;
  isStart = true;
  // Runs well after the increment below, so the refill sees the new set's first arrow and starts
  // at slot 0.
  if (setEnded) Invoke("DelayStart", readyTime);
  // The limit keeps arrowCount within the 16 columns of scoreArray.
  if (arrowCount < finalRound) arrowCount += 1;
  ResetWind();
}

// Compares the last three arrow columns and gives 2 set points to the higher sum or 1 to each on a
// tie. arrowCount must still be the third arrow of the set: at 6 it adds columns 4, 5 and 6, and
// 27 against 25 gives the player 2.
void GameManager::EvaluateSet() {
  auto setScore = [this](size_t row) {
    auto n = static_cast<size_t>(arrowCount);
    return scoreArray[row][n - 2] + scoreArray[row][n - 1] + scoreArray[row][n];
  };
  int sP = setScore(0), sC = setScore(1);
  if (sP > sC) {
    playerSet += 2;
  } else if (sC > sP) {
    cpuSet += 2;
  } else {
    playerSet += 1;
    cpuSet += 1;
  }
  if (auto& ui = WorldUICtrl2::instance()) ui->OpenEndUI(setWin[0], setWin[1], sP, sC, playerSet, cpuSet, arrowCount);
  if (scoreBoard[0]) scoreBoard[0]->SetSetPts(playerSet);
  if (scoreBoard[1]) scoreBoard[1]->SetSetPts(cpuSet);
  // Only the last arrow ends the match here; a lead of 6 to 0 after three sets does not cut it
  // short. CorTurnSet reads isEnd as soon as this returns.
  if (arrowCount == finalRound) {
    isEnd = true;
    currentTime = 0;
  }
}

// Opens the next set once readyTime has passed: the result panel closes, the quiver refills, and
// the turn panel follows 1.5 s later.
void GameManager::DelayStart() {
  auto& ui = WorldUICtrl2::instance();
  if (ui) ui->CloseEndUI();
  ReloadArrowSpawn();
  if (ui) ui->isSetStart = true;
  StartCoroutine(OpenTurnUI());
}

engine::Routine GameManager::OpenTurnUI() {
  co_await engine::Wait(1.5f);
  if (auto& ui = WorldUICtrl2::instance()) ui->OpenFirstUI();
}

void GameManager::RankOrvek(std::string ID, int val) { StartCoroutine(CorRankOrvek(std::move(ID), val)); }

// ID is taken by value because the coroutine outlives its caller; a reference could dangle after
// the wait. Sign-in is tested after that second, and without it the progress is dropped, not kept
// for later.
engine::Routine GameManager::CorRankOrvek(std::string ID, int val) {
  co_await engine::Wait(1.0f);
  auto& services = GameServicesManager::GetInstance();
  if (services.isSignedIn()) services.OnAddIncreaseAchievement(ID, val);
}

// Uses the level itself, not the clamped Stage, so nothing is saved without app state. Level 4
// saves nothing either.
void GameManager::ClearLevel() {
  auto& data = GameDataCtrl::instance();
  if (data && data->GetLevel() <= 3) UserData::SaveUserData(world(), data->GetLevel());
}

// Retry and ClickNextButton load the same scene; which stage comes up depends on the level
// GameDataCtrl holds.
void GameManager::Retry() { world().scenes().LoadScene("PlayGame"); }
void GameManager::ClickNextButton() { world().scenes().LoadScene("PlayGame"); }
void GameManager::Locker() { world().scenes().LoadScene("Lobby"); }

void GameManager::ClickLoadSceneButton(std::string sceneName) { StartCoroutine(CorLoadScene(std::move(sceneName))); }

// The wait matches the length of the fade, so the scene changes only after the fade-out. sceneName
// is held by value across it.
engine::Routine GameManager::CorLoadScene(std::string sceneName) {
  FadeManager::StartFadeOut(1.0f);
  co_await engine::Wait(1.0f);
  world().scenes().LoadScene(sceneName);
}

// ---- the wind ---------------------------------------------------------------------------------

void GameManager::ResetWind() {
  if (Player_Ctrl* player = Player()) player->ClearForNextArrow();
  auto& random = world().Service<engine::Random>();
  windType = random.Range(0, 2);
  // The limit grows with the stage: 19 tenths at stage 0 and 55 at stage 4. Without app state it
  // is 50, not the 37 that the fallback stage would give.
  int upper = HasAppState() ? Stage() * 9 + 19 : 50;
  windForce = static_cast<float>(random.Range(0, upper)) * 0.1f;
  windDir = random.Range(0.0f, 360.0f);
  ShowWind();
}

// Takes one random step of direction and force together: r == 1 turns the angle down and weakens
// the wind, anything else turns it up and strengthens it. At stage 2 the angle steps are 0.06 and
// 0.12 per call.
void GameManager::WindChange() {
  auto& random = world().Service<engine::Random>();
  int r = random.Range(0, 2);
  bool app = HasAppState();
  auto L = static_cast<float>(Stage());
  float small = app ? 0.01f * (2 + 2 * L) : 0.1f;
  float large = app ? 0.01f * (4 + 4 * L) : 0.2f;
  // Type 0 turns down slowly and up fast, so it drifts towards larger angles; type 1 the reverse.
  float down = windType == 0 ? small : large;
  float up = windType == 0 ? large : small;
  windDir += r == 1 ? -down : up;
  float rate = app ? 0.4f * (L + 1) : 2.0f;
  // Force falls only above 0.4 and rises only below 6.0. A force drawn below 0.4 by ResetWind
  // stays there until a rising step lifts it.
  if (r == 1) {
    if (windForce > 0.4f) windForce -= time().deltaTime() * rate;
  } else if (windForce < 6.0f) {
    windForce += time().deltaTime() * rate;
  }
  ShowWind();
}

// Every change of windDir has to end here, because WindVector reads windCos and windSin; otherwise
// launches would use the previous direction.
void GameManager::ShowWind() {
  auto [c, s] = game::ApplyWind(windDir, windForce, windDisplayCtrl, windAnim.get());
  windCos = c;
  windSin = s;
}

// ---- small helpers ----------------------------------------------------------------------------

void GameManager::ForEachTimer(const std::function<void(TimeCountCtrl&)>& f) {
  for (auto& t : timeCountCtrl)
    if (t) f(*t);
}

}  // namespace game

/*
 * Runs a two-player match that both headsets simulate side by side and keep in step by remote
 * calls. Update runs the turn until its clock reaches 0; EndTurn then sends the shooter's score,
 * and ScoreUp, run on both headsets, adds it, counts shots and sets, and starts CorTurnSet to
 * choose the next shooter and refill the clock. DecideSetEnd judges the totals after a set, and
 * ReportResult books the outcome. Long pauses and lost links leave this path through LateUpdate,
 * OnDisconnected and OnPlayerLeftRoom, which hand over to the world UI. In target_Ctrl and
 * quiver_Ctrl, index 0 is player 1 and index 1 player 2.
 */
#include "game/online_match/GameManager_Mul.h"

#include "engine/anim/FullBodyIK.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkSession.h"
#include "engine/platform/HeadsetRig.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LoadingSceneManager.h"
#include "game/match/HandMove.h"
#include "game/match/MatchAchievements.h"
#include "game/match/SetActiveAll.h"
#include "game/match/WindManager.h"
#include "game/online_match/EffectManager_Mul.h"
#include "game/online_match/Player_Ctrl_Mul.h"
#include "game/online_match/Quiver_Ctrl_Mul.h"
#include "game/online_match/SoundManager_Mul.h"
#include "game/online_match/Target_Ctrl_Mul.h"
#include "game/online_match/Time_Ctrl_Mul.h"
#include "game/online_match/WorldUI_Ctrl_Mul.h"
#include "game/persistence/DbData.h"
#include "game/services/GameServicesManager.h"

namespace game {

const engine::FieldTable& GameManager_Mul::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("pv", &GameManager_Mul::pv)
      .Add("target_Ctrl", &GameManager_Mul::target_Ctrl)
      .Add("time_Ctrl", &GameManager_Mul::time_Ctrl)
      .Add("quiver_Ctrl", &GameManager_Mul::quiver_Ctrl)
      .Add("text_ScoreDisplay_Player_1", &GameManager_Mul::text_ScoreDisplay_Player_1)
      .Add("text_ScoreDisplay_Player_2", &GameManager_Mul::text_ScoreDisplay_Player_2)
      .Add("image_turn", &GameManager_Mul::image_turn)
      .Add("turnArrow", &GameManager_Mul::turnArrow)
      .Add("turnOffObjects", &GameManager_Mul::turnOffObjects)
      .Add("turnOffObject_P1", &GameManager_Mul::turnOffObject_P1)
      .Add("turnOffObject_P2", &GameManager_Mul::turnOffObject_P2)
      .Add("Player01Avatar", &GameManager_Mul::Player01Avatar)
      .Add("Player02Avatar", &GameManager_Mul::Player02Avatar)
      .Add("controller", &GameManager_Mul::controller)
      .Add("infoBanner", &GameManager_Mul::infoBanner)
      .Add("infoDisplay", &GameManager_Mul::infoDisplay)
      .Add("windBanner", &GameManager_Mul::windBanner)
      .Add("windDisplay", &GameManager_Mul::windDisplay)
      .Add("trans_Cams", &GameManager_Mul::trans_Cams)
      .Add("text_Local", &GameManager_Mul::text_Local);
  return table;
}

namespace {
constexpr const char* kQuiverPath = "Bip001/Bip001 Pelvis/Bip001 Spine/QuiverBelt";
constexpr const char* kHeadPath = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head";

std::string FormatScore(float score) { return fmt::format("{}", score); }

}  // namespace

const LocalizingManager::CaptionTable GameManager_Mul::str_Local = {{
    {"SET PTS", "WIND", "TIME"},
    {"세트포인트", "바람", "시간"},
    {"总分", "风", "时间"},
}};

// A remote call names its method by string and the receiving headset looks it up here, so a name
// must be changed in this table and at its RPC together.
const engine::MethodTable& GameManager_Mul::Methods() {
  static const engine::MethodTable table = engine::MethodTable()
                                               .Add("StartGame", &GameManager_Mul::StartGame)
                                               .Add("OnWindStart", &GameManager_Mul::OnWindStart)
                                               .Add("SerialIK1", &GameManager_Mul::SerialIK1)
                                               .Add("SerialIK2", &GameManager_Mul::SerialIK2)
                                               .Add("P1ScoreUp", &GameManager_Mul::P1ScoreUp)
                                               .Add("P2ScoreUp", &GameManager_Mul::P2ScoreUp)
                                               .Add("P1SetScoreUp", &GameManager_Mul::P1SetScoreUp)
                                               .Add("P2SetScoreUp", &GameManager_Mul::P2SetScoreUp)
                                               .Add("TimeReset", &GameManager_Mul::TimeReset)
                                               .Add("GiveBoolRPC", &GameManager_Mul::GiveBoolRPC)
                                               .Add("GiveDisconnect", &GameManager_Mul::GiveDisconnect);
  return table;
}

// Who is player 1 is settled when the range starts: when the room master leaves, the service
// makes the other headset master, but it stays player 2 for every result of this match.
void GameManager_Mul::Awake() {
  Singleton<GameManager_Mul>::Awake();
  if (!pv) pv = GetComponent<engine::NetworkView>();
  auto& session = world().Service<engine::NetworkSession>();
  isPlayer1_ = session.isMasterClient();
  // Stays 0 without a room, and FromPlayer then accepts calls from either side.
  player1Actor_ = session.currentRoom() ? session.currentRoom()->masterActor : 0;
}

bool GameManager_Mul::IsMaster() const { return isPlayer1_; }

void GameManager_Mul::Start() {
  whatPlayer = E_Player::player_1;
  isGameStart = isSetStart = isShotOff = isPauseNet = isDisconnect = false;
  shotCount = setCount = 0;
  time = kTurnTime;
  pauseCount = kPauseAllowance;
  score_Player_1 = score_Player_2 = 0;
  setScore_Player_1 = setScore_Player_2 = 0;
  // Comes after the resets because player 2's headset sends StartGame from here, and a later reset
  // could clear isGameStart again.
  CreatPlayer();
  LocalizingManager::GetInstance().MatchingLocalizing(text_Local, str_Local);
}

// ---- scene start ------------------------------------------------------------------------------

void GameManager_Mul::CreatPlayer() {
  auto& session = world().Service<engine::NetworkSession>();
  const bool master = IsMaster();
  if (master) {
    myPlayer = session.Instantiate("Prefab/Player_Mul1", {-1.6f, 1.6f, 0}, engine::Quaternion::identity());
    CreateWorldUI();
  } else {
    myPlayer = session.Instantiate("Prefab/Player_Mul2", {1.6f, 1.6f, 0}, engine::Quaternion::identity());
    // Only player 2's headset sends these start calls, so each headset gets them once rather than
    // twice.
    StartCoroutine(CorWindStart());
    if (pv) pv->RPC("StartGame", engine::RpcTarget::All);
    StartCoroutine(SerialIKAVA());
  }
  PlaceBoards(master);
  if (myPlayer) TakeRig(*myPlayer);
}

void GameManager_Mul::CreateWorldUI() {
  if (!IsMaster()) return;
  world().Service<engine::NetworkSession>().Instantiate("Prefab/WorldUICanvas_Mul", {0, 2, 5.2f},
                                                        engine::Quaternion::Euler(0, 180, 0));
}

// The boards stand on the local player's side of the range.
void GameManager_Mul::PlaceBoards(bool master) {
  // Each board moves 3.23 along x between the two sides, for example from 0.12 to 3.35, while its
  // height and depth stay the same.
  if (infoBanner) infoBanner->transform().setLocalPosition({master ? 0.12f : 3.35f, 0.9348108f, -18.43f});
  if (infoDisplay) infoDisplay->transform().setPosition({master ? 0.07f : 3.3f, 0.295f, 6.85f});
  if (windBanner) windBanner->transform().setLocalPosition({master ? 0.1509003f : 3.3809f, 0.8668109f, -22.91988f});
  if (windDisplay) windDisplay->transform().setPosition({master ? -1.57f : 1.66f, 0.227f, 6.67f});
}

// The headset's tracking poses the own rig's head and hand controller from now on.
void GameManager_Mul::TakeRig(engine::GameObject& rig) {
  player_Ctrl = rig.GetComponent<Player_Ctrl_Mul>();
  auto& headset = world().Service<engine::HeadsetRig>();
  if (engine::Transform* head = rig.transform().Find("Head")) headset.BindHead(*head);
  if (player_Ctrl && player_Ctrl->controllerObject) headset.BindController(*player_Ctrl->controllerObject);
  engine::Transform* pointer = rig.transform().Find("HeadControl");
  if (!pointer) pointer = rig.transform().Find("HeadSetControl");
  if (pointer) vrHeadPointer = &pointer->gameObject();
  engine::GameObject* avatar = OwnAvatar().get();
  if (player_Ctrl && avatar) player_Ctrl->anim = avatar->GetComponent<engine::Animator>();
}

engine::Routine GameManager_Mul::CorWindStart() {
  co_await engine::Wait(2.0f);
  if (pv) pv->RPC("OnWindStart", engine::RpcTarget::All);
}

// BindAvatar finds the rigs by their scene names and gives up with a warning if one is absent, so
// the calls wait until this headset has both clones.
engine::Routine GameManager_Mul::SerialIKAVA() {
  while (!world().Find("Player_Mul1(Clone)") || !world().Find("Player_Mul2(Clone)")) co_await engine::NextFrame();
  if (!pv) co_return;
  pv->RPC("SerialIK1", engine::RpcTarget::AllBuffered);
  pv->RPC("SerialIK2", engine::RpcTarget::AllBuffered);
}

void GameManager_Mul::StartGame() {
  isGameStart = true;
  engine::GameObject* avatar = OwnAvatar().get();
  engine::Transform* belt = avatar ? avatar->transform().Find(kQuiverPath) : nullptr;
  quiver_Ctrl[IsMaster() ? 0 : 1] = belt ? belt->gameObject().GetComponent<Quiver_Ctrl_Mul>() : nullptr;
}

void GameManager_Mul::OnWindStart() { WindManager::GetInstance().isWindStart = true; }

void GameManager_Mul::SerialIK1() { BindAvatar("Player_Mul1(Clone)", Player01Avatar.get()); }
void GameManager_Mul::SerialIK2() { BindAvatar("Player_Mul2(Clone)", Player02Avatar.get()); }

// The avatar's hands are held at points fixed to its own head, and its animator plays the rig's
// draw; until it is bound it stands in its scene pose.
void GameManager_Mul::BindAvatar(const char* rigName, engine::GameObject* avatar) {
  engine::GameObject* rig = world().Find(rigName);
  if (!rig || !avatar) {
    engine::Log::Warningf("No rig \"{}\" or no avatar to bind it to", rigName);
    return;
  }
  auto* body = avatar->GetComponent<engine::Animator>();
  if (auto* archer = rig->GetComponent<Player_Ctrl_Mul>()) archer->anim = body;
  if (auto* solver = avatar->GetComponent<engine::FullBodyIK>()) {
    // Each target is looked up by its path in the rig, so a renamed node gives the solver a null
    // target here without a warning.
    engine::Transform& r = rig->transform();
    solver->leftArmTarget = r.Find("HandCenter/LeftHandIK");
    solver->rightArmTarget = r.Find("HandCenter/RightHandIK");
    solver->headTarget = r.Find("Head/HeadIK");
    solver->pelvisTarget = r.Find("Head/HeadIK/PelvisIK");
  }
  for (const char* side : {"Left", "Right"}) {
    engine::Transform* target = rig->transform().Find(std::string("HandCenter/") + side + "HandIK");
    engine::Transform* focus = avatar->transform().Find(std::string(kHeadPath) + "/Focus_" + side + "IK");
    if (!target) continue;
    auto* follower = target->gameObject().GetComponent<HandMove>();
    // Adds the follower just when the hand target has none, so binding twice still leaves one
    // HandMove per hand.
    if (!follower) follower = &target->gameObject().AddComponent<HandMove>();
    follower->trans_Focus = focus;
  }
  if (body && controller) body->setRuntimeAnimatorController(controller);
}

void GameManager_Mul::SetAvatarSolver(E_Player player, bool on) {
  engine::GameObject* avatar = (player == E_Player::player_1 ? Player01Avatar : Player02Avatar).get();
  if (auto* solver = avatar ? avatar->GetComponent<engine::FullBodyIK>() : nullptr) solver->SetEnabled(on);
}

engine::Handle<Quiver_Ctrl_Mul> GameManager_Mul::OwnQuiver() const { return quiver_Ctrl[IsMaster() ? 0 : 1]; }

WorldUI_Ctrl_Mul* GameManager_Mul::WorldUI() const { return WorldUI_Ctrl_Mul::Instance().get(); }

// Without a world UI the match counts as still running, so the disconnection paths stay active.
bool GameManager_Mul::MatchOver() const {
  const WorldUI_Ctrl_Mul* ui = WorldUI();
  return ui && (ui->isEndGame || ui->isLastEnd);
}

// ---- the running turn -------------------------------------------------------------------------

void GameManager_Mul::Update() {
  if (isGameStart && isSetStart) RunTurn();
}

void GameManager_Mul::RunTurn() {
  // The end test comes before the isShot test: an arrow that lands sets the clock to 0 while
  // isShot may still hold, and the turn must end then too.
  if (time <= 0) {
    EndTurn();
    return;
  }
  if (player_Ctrl && player_Ctrl->isShot) return;
  // The countdown belongs to player 1's headset alone, while the wind and the end test run on
  // both.
  if (IsMaster()) {
    time -= world().time().deltaTime();
    ShowClock();
  }
  WindManager::GetInstance().ChangeWind_Func();
}

void GameManager_Mul::ShowClock() {
  for (auto& display : time_Ctrl)
    if (display) display->ShowTime(time);
}

void GameManager_Mul::EndTurn() {
  // Cleared first so that Update does not enter the turn again and the score is sent once.
  isSetStart = false;
  if (IsMyTurn()) {
    // shotCount covers both archers, who alternate, so half of it, rounded down, is the index of
    // this archer's own arrow: 4 and 5 both give 2. It has to be read before the score is sent,
    // because ScoreUp raises it.
    if (auto quiver = OwnQuiver()) quiver->NonActiveArrow_Func(shotCount / 2);
    const size_t own = IsMaster() ? 0 : 1;
    const int score = target_Ctrl[own] ? target_Ctrl[own]->score : 0;
    const float distance = target_Ctrl[own] ? target_Ctrl[own]->goDistance : 0;
    if (IsMaster())
      P1ScoreUp_Fuc(score, setCount, distance);
    else
      P2ScoreUp_Fuc(score, setCount, distance);
  }
  // Both targets are cleared on both headsets, after the report has read them; otherwise a miss in
  // a later turn would score the old ring again.
  for (auto& target : target_Ctrl)
    if (target) target->score = 0;
  time = 0;
  if (auto* sounds = SoundManager_Mul::Instance().get(); sounds && sounds->audio_Charge) {
    sounds->audio_Charge->setVolume(0);
    sounds->audio_Charge->setPitch(1);
  }
  SetActiveAll(turnArrow, false);
  OffChargePlayer();
}

void GameManager_Mul::OffChargePlayer() {
  if (player_Ctrl) {
    player_Ctrl->OffCharge();
    player_Ctrl->OffChargeFade();
    player_Ctrl->AnimPlay_Func("Idle");
    player_Ctrl->isCatchArrow = false;
    player_Ctrl->isOnFade = false;
  }
  SetActiveAll(turnOffObjects, true);
}

// ---- scores -----------------------------------------------------------------------------------

void GameManager_Mul::P1ScoreUp_Fuc(int score, int count, float goDistance) {
  SendScore("P1ScoreUp", score, count, goDistance);
}

void GameManager_Mul::P2ScoreUp_Fuc(int score, int count, float goDistance) {
  SendScore("P2ScoreUp", score, count, goDistance);
}

void GameManager_Mul::SendScore(const char* call, int score, int count, float goDistance) {
  if (pv) pv->RPC(call, engine::RpcTarget::AllBuffered, {score, count, goDistance});
  // Awarded where the call is sent, so the achievement goes to the shooter's headset and not to
  // the opponent's.
  if (score == 10) RankOrvek(MatchAchievements::TenRing(world()), 1);
}

void GameManager_Mul::TimeReset_Func(int num) {
  if (pv) pv->RPC("TimeReset", engine::RpcTarget::AllBuffered, {num});
}

void GameManager_Mul::P1SetScoreUp_Fuc(int score) {
  if (pv) pv->RPC("P1SetScoreUp", engine::RpcTarget::AllBuffered, {score});
}

void GameManager_Mul::P2SetScoreUp_Fuc(int score) {
  if (pv) pv->RPC("P2SetScoreUp", engine::RpcTarget::AllBuffered, {score});
}

// A player's scores come only from that player's own headset, which alone scores its shots.
bool GameManager_Mul::FromPlayer(E_Player player, const char* call) const {
  const int sender = pv ? pv->rpcSender() : 0;
  // Without a sender number or a known player 1 there is nothing to compare, so the call is
  // accepted.
  if (sender == 0 || player1Actor_ == 0) return true;
  // Both sides must agree: with player 1 as actor 1, a player 2 call from actor 2 compares false
  // with false and passes, while one from actor 1 compares true with false and is refused.
  if ((sender == player1Actor_) == (player == E_Player::player_1)) return true;
  engine::Log::Errorf("\"{}\" from actor {}, who is not player {}; refused", call, sender, static_cast<int>(player));
  return false;
}

// ScoreUp uses Count as an array index without a test of its own, so the 0 to 5 limit must hold
// here: 0 to 4 for the five sets, 5 for the shoot-off. An infinite or NaN distance is refused
// because, once added, it would stay in the total.
bool GameManager_Mul::CheckScoreCall(const char* call, int score, int Count, float goDisTance) {
  if (score >= 0 && score <= 10 && Count >= 0 && Count <= 5 && std::isfinite(goDisTance) && goDisTance >= 0)
    return true;
  engine::Log::Errorf("\"{}\" with ring {}, set {}, distance {}: outside the match's ranges; refused", call, score,
                      Count, goDisTance);
  return false;
}

void GameManager_Mul::P1ScoreUp(int score, int Count, float goDisTance) {
  if (FromPlayer(E_Player::player_1, "P1ScoreUp") && CheckScoreCall("P1ScoreUp", score, Count, goDisTance))
    ScoreUp(E_Player::player_1, score, Count, goDisTance);
}

void GameManager_Mul::P2ScoreUp(int score, int Count, float goDisTance) {
  if (FromPlayer(E_Player::player_2, "P2ScoreUp") && CheckScoreCall("P2ScoreUp", score, Count, goDisTance))
    ScoreUp(E_Player::player_2, score, Count, goDisTance);
}

// Runs on both headsets for each shot, so totals, shotCount and setCount stay equal without being
// sent themselves. In a normal set setScore is the sum of rings, 9 then 10 giving 19, and not the
// set points; in the shoot-off it takes the distance, where less is better.
void GameManager_Mul::ScoreUp(E_Player player, int score, int Count, float goDisTance) {
  const bool one = player == E_Player::player_1;
  float& setScore = one ? score_Player_1 : score_Player_2;
  auto& cells = one ? text_ScoreDisplay_Player_1 : text_ScoreDisplay_Player_2;
  WorldUI_Ctrl_Mul* ui = WorldUI();
  auto& cell = cells[static_cast<size_t>(Count)];
  shotCount += 1;
  if (!isShotOff) {
    setScore += static_cast<float>(score);
    if (cell) cell->setText(FormatScore(setScore));
    if (ui)
      for (auto& label : one ? ui->player1_Score : ui->player2_Score)
        if (label) label->setText(FormatScore(setScore));
    if (auto* effect = EffectManager_Mul::Instance().get()) effect->StartPointUp(score);
    if (shotCount >= kSetShots) {
      // SetScoreUp compares the finished totals and EndSet closes the set; the zero shotCount it
      // leaves tells CorTurnSet that a new set begins.
      SetScoreUp();
      EndSet();
    } else if (ui) {
      ui->isOnceTurnUI = false;
    }
  } else {
    setScore += goDisTance;
    if (cell) cell->setText(fmt::format("{:.2f}", setScore));
    // One arrow each decides the shoot-off, so it ends after two shots and setCount goes from 5 to
    // 6.
    if (shotCount >= 2)
      EndSet();
    else if (ui)
      ui->isOnceTurnUI = false;
  }
  StartCoroutine(CorTurnSet());
}

void GameManager_Mul::EndSet() {
  shotCount = 0;
  setCount += 1;
  StartCoroutine(CorSetEndUI());
}

// Shares out two points per set: 27 against 25 gives 2 and 0, 26 against 26 gives 1 and 1. The
// results go to cell 5 of each score display and to the labels of the world UI.
void GameManager_Mul::SetScoreUp() {
  if (score_Player_1 > score_Player_2) {
    setScore_Player_1 += 2;
  } else if (score_Player_1 < score_Player_2) {
    setScore_Player_2 += 2;
  } else {
    setScore_Player_1 += 1;
    setScore_Player_2 += 1;
  }
  if (text_ScoreDisplay_Player_1[5]) text_ScoreDisplay_Player_1[5]->setText(std::to_string(setScore_Player_1));
  if (text_ScoreDisplay_Player_2[5]) text_ScoreDisplay_Player_2[5]->setText(std::to_string(setScore_Player_2));
  if (WorldUI_Ctrl_Mul* ui = WorldUI()) {
    for (auto& label : ui->player1_SetScore)
      if (label) label->setText(std::to_string(setScore_Player_1));
    for (auto& label : ui->player2_SetScore)
      if (label) label->setText(std::to_string(setScore_Player_2));
  }
}

void GameManager_Mul::P1SetScoreUp(int score) {
  if (FromPlayer(E_Player::player_1, "P1SetScoreUp")) setScore_Player_1 += score;
}

void GameManager_Mul::P2SetScoreUp(int score) {
  if (FromPlayer(E_Player::player_2, "P2SetScoreUp")) setScore_Player_2 += score;
}

void GameManager_Mul::TimeReset(int num) {
  if (num < 0 || static_cast<float>(num) > kTurnTime) {
    engine::Log::Errorf("\"TimeReset\" to {} s: the shot clock runs from {} s to 0; refused", num, kTurnTime);
    return;
  }
  // Only a running turn's clock is stopped. An arrow calls again at every later bounce, and over
  // a slow link the call can come after the next turn's clock was set: it would end that turn
  // the moment it opens and score its shooter 0.
  if (!isSetStart) return;
  // A reset to 0 does not end the turn here; RunTurn sees it on its next frame and calls EndTurn.
  time = static_cast<float>(num);
}

engine::Routine GameManager_Mul::CorSetEndUI() {
  // Matches the 1 + 1 + 1.5 s that CorTurnSet takes, so the end panel is due when the next turn is
  // ready.
  co_await engine::Wait(3.5f);
  if (WorldUI_Ctrl_Mul* ui = WorldUI()) ui->isOnceEndUI = true;
}

// Within a set the archers alternate; a new set is opened by the loser of the last one, and
// after a tie by that set's opener, who is the other of its last shooter.
engine::Routine GameManager_Mul::CorTurnSet() {
  // The totals are compared after this wait, so nothing may clear score_Player_1 and
  // score_Player_2 within the first second after a set.
  co_await engine::Wait(1.0f);
  if (shotCount == 0) {
    // EndSet leaves shotCount at 0, so this is the first turn of a set. With 27 against 25 player
    // 1 won, and player 2 opens.
    whatPlayer = score_Player_1 > score_Player_2   ? E_Player::player_2
                 : score_Player_1 < score_Player_2 ? E_Player::player_1
                                                   : OtherPlayer(whatPlayer);
  } else {
    whatPlayer = OtherPlayer(whatPlayer);
  }
  // EndTurn left the clock at 0, so it must be full again before isSetStart lets RunTurn run;
  // otherwise the new turn would end on its first frame.
  time = kTurnTime;
  co_await engine::Wait(1.0f);
  if (vrHeadPointer && !(player_Ctrl && player_Ctrl->isMenu)) vrHeadPointer->SetActive(true);
  if (player_Ctrl) player_Ctrl->isToArrowMove = false;
  co_await engine::Wait(1.5f);
  if (player_Ctrl) player_Ctrl->ClearFade();
}

// Judges a lead against what the remaining sets can still give, two points each. After three sets
// only 6 to 0 is out of reach, since 5 to 1 can still become 5 to 5; after four sets 6 to 2 ends
// the match and 5 to 3 goes on. The fifth set settles it or leads to the shoot-off, which counts
// as set 6.
GameManager_Mul::SetEnd GameManager_Mul::DecideSetEnd(int setCount, int p1, int p2, float s1, float s2) {
  switch (setCount) {
    case 3:
      if (p1 - p2 == 6) return SetEnd::Player1Wins;
      if (p2 - p1 == 6) return SetEnd::Player2Wins;
      return SetEnd::NextSet;
    case 4:
      if (p1 - p2 >= 3) return SetEnd::Player1Wins;
      if (p2 - p1 >= 3) return SetEnd::Player2Wins;
      return SetEnd::NextSet;
    case 5:
      return p1 > p2 ? SetEnd::Player1Wins : p1 < p2 ? SetEnd::Player2Wins : SetEnd::ShootOff;
    case 6:
      // In the shoot-off s1 and s2 are distances, so the smaller wins: 3.20 beats 4.75, and equal
      // values are a draw.
      return s1 < s2 ? SetEnd::Player1Wins : s1 > s2 ? SetEnd::Player2Wins : SetEnd::Draw;
    default:
      return SetEnd::NextSet;
  }
}

// Expects setCount to include the set just shot, so it must run after EndSet; before it, the fifth
// set would be judged by the rule for four.
GameManager_Mul::SetEnd GameManager_Mul::DecideSetEnd() const {
  return DecideSetEnd(setCount, setScore_Player_1, setScore_Player_2, score_Player_1, score_Player_2);
}

// ---- reports ----------------------------------------------------------------------------------

void GameManager_Mul::ReportResult(Outcome outcome) {
  auto* sounds = SoundManager_Mul::Instance().get();
  const bool won = outcome == Outcome::Won || outcome == Outcome::OpponentGone;
  const bool lost = outcome == Outcome::Lost || outcome == Outcome::DeclaredGone;
  if (sounds && won && sounds->audio_Win) sounds->audio_Win->Play();
  if (sounds && lost && sounds->audio_Lose) sounds->audio_Lose->Play();
  // The headset that stayed uploads both records, so the one declared gone plays its sound and
  // books nothing.
  if (outcome == Outcome::DeclaredGone) return;
  if (won) RankOrvek(MatchAchievements::OnlineWin(world()), 1);
  auto* data = GameDataCtrl::instance().get();
  const std::string name_P1 = data ? data->name_P1 : "";
  const std::string name_P2 = data ? data->name_P2 : "";
  // Here the winner is the local player, so on player 1's headset name_P1 gets the win and name_P2
  // the loss; no match points are booked.
  if (outcome == Outcome::OpponentGone) {
    UploadRecord(name_P1, IsMaster() ? "win" : "lose");
    UploadRecord(name_P2, IsMaster() ? "lose" : "win");
    return;
  }
  RankOrvek(MatchAchievements::MatchPoints(world()), IsMaster() ? setScore_Player_1 : setScore_Player_2);
  if (outcome == Outcome::Draw) return;
  UploadRecord(IsMaster() ? name_P1 : name_P2, won ? "win" : "lose");
}

void GameManager_Mul::UploadRecord(const std::string& name, const std::string& result) {
  engine::Log::Infof("Match record: {} {}", name, result);
  DbData::GetInstance().Call_UploadData(name, result, true);
}

void GameManager_Mul::RankOrvek(std::string ID, int val) { StartCoroutine(CorRankOrvek(std::move(ID), val)); }

// Takes the ID by value because the coroutine outlives its caller during the wait, and a reference
// could dangle. The sign-in is tested after the wait, just before it is needed.
engine::Routine GameManager_Mul::CorRankOrvek(std::string ID, int val) {
  co_await engine::Wait(1.0f);
  auto& services = GameServicesManager::GetInstance();
  if (services.isSignedIn()) services.OnAddIncreaseAchievement(ID, val);
}

// ---- pause and disconnection ------------------------------------------------------------------

void GameManager_Mul::OnApplicationPause(bool isPaused) {
  auto& session = world().Service<engine::NetworkSession>();
  if (pv) pv->RPC("GiveBoolRPC", engine::RpcTarget::AllBuffered, {!isPaused});
  // Sends the message now, because a paused app may get no further frame in which queued traffic
  // would go out.
  session.Flush();
  if (isPaused) return;
  WorldUI_Ctrl_Mul* ui = WorldUI();
  if (ui) ui->isLastEnd = false;
  if (!ui || !ui->isEndGame) StartCoroutine(CorDisconnectCheck());
}

// A headset declared gone, or cut off while away, has lost; one result is enough.
engine::Routine GameManager_Mul::CorDisconnectCheck() {
  // Gives a buffered GiveDisconnect time to arrive after the resume before isDisconnect is read.
  co_await engine::Wait(0.5f);
  WorldUI_Ctrl_Mul* ui = WorldUI();
  if (!ui) co_return;
  if (isDisconnect || !world().Service<engine::NetworkSession>().isConnected()) ui->DisConnectedSleep();
}

// b is false when a headset pauses and true when it resumes. A time scale of 0.01 all but freezes
// the game for the waiting player without setting it to 0.
void GameManager_Mul::GiveBoolRPC(bool b) {
  if (player_Ctrl && player_Ctrl->DisconnectCanvas) player_Ctrl->DisconnectCanvas->SetActive(!b);
  isPauseNet = !b;
  OffChargePlayer();
  world().time().setTimeScale(b ? 1.0f : 0.01f);
}

void GameManager_Mul::GiveDisconnect() { isDisconnect = true; }

// One fixed step per rendered frame, whatever the time scale, so the allowance is counted in
// frames the waiting player sees.
void GameManager_Mul::LateUpdate() {
  if (!isPauseNet || pauseCount <= 0 || MatchOver()) return;
  // This class refills the allowance only in Start, so several pauses in one match share it.
  pauseCount -= world().time().fixedDeltaTime();
  // The floor would turn the last, slightly negative value into -1, so it is held at 0 first; 12.7
  // shows as 12.
  if (player_Ctrl && player_Ctrl->Text_disconnectCount)
    player_Ctrl->Text_disconnectCount->setText(std::to_string(static_cast<int>(std::floor(std::max(pauseCount, 0.0f)))));
  if (pauseCount >= 0) return;
  // Buffered because the other headset is paused and can read it only once it is back;
  // CorDisconnectCheck looks for it there.
  if (pv) pv->RPC("GiveDisconnect", engine::RpcTarget::OthersBuffered);
  pauseCount = 0;
  if (WorldUI_Ctrl_Mul* ui = WorldUI()) ui->DisConnectedScore();
}

void GameManager_Mul::ReturnToLobby(float seconds) {
  // Keeps a single return pending, so the last call decides the delay: 5 s asked for while 20 s
  // are running means 5 s from now.
  StopCoroutine("CorReturnToLobby");
  StartCoroutine("CorReturnToLobby", CorReturnToLobby(seconds));
}

engine::Routine GameManager_Mul::CorReturnToLobby(float seconds) {
  co_await engine::Wait(seconds);
  LoadingSceneManager::LoadScene("Lobby");
}

// A headset that lost its link can never hear the other again: it ends at once as one that
// finds itself cut off when it resumes, instead of waiting in a match that cannot go on.
void GameManager_Mul::OnDisconnected(const std::string& cause) {
  if (MatchOver()) return;
  engine::Log::Infof("The link to the other headset is gone ({})", cause);
  if (WorldUI_Ctrl_Mul* ui = WorldUI())
    ui->DisConnectedSleep();
  else
    ReturnToLobby(5.0f);
}

void GameManager_Mul::OnPlayerLeftRoom(const engine::NetworkPlayer&) {
  // isDisconnect means this headset has already been declared gone, so the other player's leaving
  // must not give it a win.
  if (isDisconnect || MatchOver()) return;
  if (trans_Cams) trans_Cams->SetActive(false);
  if (WorldUI_Ctrl_Mul* ui = WorldUI()) ui->DisConnectedScore();
}

}  // namespace game

/*
 * Runs the match's panels as coroutines: an opening panel, a panel for each turn, and an end panel
 * that closes the set or the match. Update polls flags to start them: isFinishStartUI allows
 * turns, a cleared isOnceTurnUI asks for the next one, and isOnceEndUI asks for the end panel. The
 * shooter and the scores are read from the game manager, and isSetStart, isGameStart and isShotOff
 * are written back to it. A disconnection cuts through this sequence, stopping the coroutines and
 * showing a final result.
 */
#include "game/online_match/WorldUI_Ctrl_Mul.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkSession.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FadeManager_Mul.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LoadingSceneManager.h"
#include "game/match/SetActiveAll.h"
#include "game/match/WindManager.h"
#include "game/online_match/EffectManager_Mul.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/Player_Ctrl_Mul.h"
#include "game/online_match/Quiver_Ctrl_Mul.h"
#include "game/online_match/SoundManager_Mul.h"
#include "game/online_match/Target_Ctrl_Mul.h"

namespace game {

const engine::FieldTable& WorldUI_Ctrl_Mul::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("pv", &WorldUI_Ctrl_Mul::pv)
      .Add("anim", &WorldUI_Ctrl_Mul::anim)
      .Add("anim_turn", &WorldUI_Ctrl_Mul::anim_turn)
      .Add("start_UI", &WorldUI_Ctrl_Mul::start_UI)
      .Add("turn_UI", &WorldUI_Ctrl_Mul::turn_UI)
      .Add("Image_Player", &WorldUI_Ctrl_Mul::Image_Player)
      .Add("turnArrowUI", &WorldUI_Ctrl_Mul::turnArrowUI)
      .Add("turnArrow", &WorldUI_Ctrl_Mul::turnArrow)
      .Add("text_WLD", &WorldUI_Ctrl_Mul::text_WLD)
      .Add("text_Player", &WorldUI_Ctrl_Mul::text_Player)
      .Add("player1_Score", &WorldUI_Ctrl_Mul::player1_Score)
      .Add("player2_Score", &WorldUI_Ctrl_Mul::player2_Score)
      .Add("player1_SetScore", &WorldUI_Ctrl_Mul::player1_SetScore)
      .Add("player2_SetScore", &WorldUI_Ctrl_Mul::player2_SetScore)
      .Add("player1_Name", &WorldUI_Ctrl_Mul::player1_Name)
      .Add("player2_Name", &WorldUI_Ctrl_Mul::player2_Name)
      .Add("player1_WinScore", &WorldUI_Ctrl_Mul::player1_WinScore)
      .Add("player1_LoseScore", &WorldUI_Ctrl_Mul::player1_LoseScore)
      .Add("player1_Rate", &WorldUI_Ctrl_Mul::player1_Rate)
      .Add("player2_WinScore", &WorldUI_Ctrl_Mul::player2_WinScore)
      .Add("player2_LoseScore", &WorldUI_Ctrl_Mul::player2_LoseScore)
      .Add("player2_Rate", &WorldUI_Ctrl_Mul::player2_Rate)
      .Add("OffObject", &WorldUI_Ctrl_Mul::OffObject)
      .Add("OnObject", &WorldUI_Ctrl_Mul::OnObject)
      .Add("ExitButton", &WorldUI_Ctrl_Mul::ExitButton)
      .Add("text_Local", &WorldUI_Ctrl_Mul::text_Local);
  return table;
}

namespace {
constexpr engine::Color kCyan{0, 1, 1};
constexpr engine::Color kRed{1, 0, 0};
constexpr engine::Color kYellow{1, 1, 0};

void Play(const engine::Handle<engine::AudioSource>& source) {
  if (source) source->Play();
}

void SetAll(const std::array<engine::Handle<engine::Text>, 2>& labels, const std::string& text) {
  for (auto& label : labels)
    if (label) label->setText(text);
}

// A missing root, path or text component gives null, which the writers of labels skip.
engine::Text* LabelAt(engine::Transform* root, std::string_view path) {
  engine::Transform* t = root ? root->Find(path) : nullptr;
  return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}
}  // namespace

// One row per language, in the order English, Korean, Chinese. A column is the same caption in
// each row, so a new caption has to go into all three at the same position.
const LocalizingManager::CaptionTable WorldUI_Ctrl_Mul::str_Local = {{
    {"Start", "Turn", "Turn", "Score", "The connection has been lost", "The connection has been lost"},
    {"게임시작", "차례", "차례", "점수", "상대방과 연결이 끊어졌습니다", "상대방과 연결이 끊어졌습니다"},
    {"开始游戏", "次序", "次序", "比分", "连接断了", "连接断了"},
}};

const engine::MethodTable& WorldUI_Ctrl_Mul::Methods() {
  static const engine::MethodTable table = engine::MethodTable()
                                               .Add("CloseTurnUI", &WorldUI_Ctrl_Mul::CloseTurnUI)
                                               .Add("ClickExitButton", &WorldUI_Ctrl_Mul::ClickExitButton);
  return table;
}

void WorldUI_Ctrl_Mul::Awake() {
  Singleton<WorldUI_Ctrl_Mul>::Awake();
  if (!pv) pv = GetComponent<engine::NetworkView>();
  if (!anim) anim = GetComponent<engine::Animator>();
  isEndGame = isOpenTurnUI = isLastEnd = isOnceStartUI = isFinishStartUI = isOnceTurnUI = isOnceEndUI = false;
  // The labels have to be found first, because ShowReceivedPlayers writes the names into them.
  FindNames();
  ShowReceivedPlayers();
  if (engine::Transform* turn = transform().Find("TurnUI")) anim_turn = turn->gameObject().GetComponent<engine::Animator>();
}

// Slot 0 of each name array is the stadium display, slots 1 and 2 are the two labels on the start
// panel, and slots 3 and 4 those on the end panel. SetUpTurn reads the shooter's name back from
// slot 0.
void WorldUI_Ctrl_Mul::FindNames() {
  engine::GameObject* stadium = world().Find("Stadium_Another");
  engine::Transform* display = stadium ? &stadium->transform() : nullptr;
  player1_Name[0] = LabelAt(display, "InfoDisplay/ElectronicDisplay_Player/Image/Player/Name");
  player2_Name[0] = LabelAt(display, "InfoDisplay/ElectronicDisplay_Player/Image/CPU/Name");
  size_t i = 1;
  for (const char* panel : {"StartUI", "EndUI"}) {
    const std::string p = panel;
    player1_Name[i] = LabelAt(&transform(), p + "/Text_Player01_S");
    player1_Name[i + 1] = LabelAt(&transform(), p + "/Text_Player01_S/Text_Player01");
    player2_Name[i] = LabelAt(&transform(), p + "/Text_Player02_S");
    player2_Name[i + 1] = LabelAt(&transform(), p + "/Text_Player02_S/Text_Player02");
    i += 2;
  }
}

void WorldUI_Ctrl_Mul::ShowReceivedPlayers() {
  auto* data = GameDataCtrl::instance().get();
  if (!data) return;
  auto show = [](bool received, const auto& sprite, const std::string& name, auto& image, auto& labels) {
    // A player whose data has not been received keeps the picture and name the scene already has.
    if (!received) return;
    if (image) image->setSprite(sprite);
    for (auto& label : labels)
      if (label) label->setText(name);
  };
  show(data->isReceipt_P1, data->sprite_default_P1, data->name_P1, player1_Image, player1_Name);
  show(data->isReceipt_P2, data->sprite_default_P2, data->name_P2, player2_Image, player2_Name);
}

void WorldUI_Ctrl_Mul::Start() { LocalizingManager::GetInstance().MatchingLocalizing(text_Local, str_Local); }

// Only a running match moves the panels on: after its end or a disconnection result nothing
// may start another turn or set.
void WorldUI_Ctrl_Mul::Update() {
  auto* gm = GameManager_Mul::instance().get();
  if (!gm || !gm->isGameStart) return;
  // Set before the coroutine starts, so the opening panel runs once per match.
  if (!isOnceStartUI) {
    isOnceStartUI = true;
    StartCoroutine(CorStartUI());
  }
  // A one-shot request: it is cleared here, so raising it again brings up the end panel for
  // another set.
  if (isOnceEndUI) {
    isOnceEndUI = false;
    StartCoroutine(CorEndUI());
  }
  // isFinishStartUI stays true after the opening, so from then on clearing isOnceTurnUI is enough
  // to start another turn.
  if (isFinishStartUI && !isOnceTurnUI) {
    StartCoroutine(CorTurnUI());
    isOnceTurnUI = true;
  }
}

void WorldUI_Ctrl_Mul::PlayUIOn() {
  if (auto* sounds = SoundManager_Mul::Instance().get()) Play(sounds->audio_UIOn);
}

// Only this headset's own quiver is filled; the quiver's remote calls repeat it on the other one.
void WorldUI_Ctrl_Mul::FillOwnQuiver(int arrows) {
  auto* gm = GameManager_Mul::instance().get();
  if (!gm) return;
  if (auto quiver = gm->OwnQuiver()) quiver->CreateArrow_Func(arrows);
}

engine::Routine WorldUI_Ctrl_Mul::CorStartUI() {
  if (anim) anim->SetTrigger("Open_Start");
  PlayUIOn();
  co_await engine::Wait(6.0f);
  if (auto* gm = GameManager_Mul::instance().get(); gm && gm->player_Ctrl) SetActiveAll(gm->player_Ctrl->vrHandPointer, false);
  if (anim) anim->SetTrigger("Close_Start");
  co_await engine::Wait(1.0f);
  // From here Update may start the first turn. That turn sets isSetStart after 2 + 1.3 = 3.3
  // seconds, while the three arrows ordered below arrive after 1, 2 and 3 seconds, so the quiver
  // is full by then.
  isFinishStartUI = true;
  if (world().Service<engine::NetworkSession>().isConnected()) FillOwnQuiver(3);
}

engine::Routine WorldUI_Ctrl_Mul::CorTurnUI() {
  co_await engine::Wait(2.0f);
  // Looked up after the wait, since the manager may have gone in the meantime.
  auto* gm = GameManager_Mul::instance().get();
  if (!gm) co_return;
  if (turn_UI) turn_UI->SetActive(true);
  SetUpTurn(*gm);
  if (anim_turn) anim_turn->SetTrigger("Open_ServeTurn");
  co_await engine::Wait(1.3f);
  isOpenTurnUI = true;
  // Shooting opens only once the panel has had 1.3 seconds to appear; the archer's isShot is
  // cleared with it for the new turn.
  gm->isSetStart = true;
  if (gm->player_Ctrl) gm->player_Ctrl->isShot = false;
  // Asked for by the master alone, so the two headsets do not both reset the wind. A turn of
  // player 2 leaves the wind as it is.
  if (gm->IsMaster() && gm->whatPlayer == E_Player::player_1) WindManager::GetInstance().ResetWind_Func();
  co_await engine::Wait(3.0f);
  // The panel may have been closed during the three seconds, here or by remote call, and then the
  // closing trigger must not fire again.
  if (isOpenTurnUI) CloseTurnUI();
}

// The shooter steps to the line and the other archer to the side, on each headset alike.
void WorldUI_Ctrl_Mul::SetUpTurn(GameManager_Mul& gm) {
  // The shooter decides everything shared below, so both headsets get the same arrows, name and
  // picture; only the archer part at the end depends on whose headset this is.
  const bool one = gm.whatPlayer == E_Player::player_1;
  if (turnArrow) turnArrow->transform().setLocalRotation(engine::Quaternion::Euler(0, one ? 0.0f : 180.0f, 0));
  const auto& names = one ? player1_Name : player2_Name;
  SetAll(text_Player, names[0] ? names[0]->text() : "");
  // Entries 0 and 1 belong to player 1's turn, 2 and 3 to player 2's. They are only switched on
  // here.
  for (size_t i : {one ? 0u : 2u, one ? 1u : 3u})
    if (gm.turnArrow[i]) gm.turnArrow[i]->SetActive(true);
  const auto& picture = one ? player1_Image : player2_Image;
  if (Image_Player && picture) Image_Player->setSprite(picture->sprite());
  if (turnArrowUI[0]) turnArrowUI[0]->SetActive(one);
  if (turnArrowUI[1]) turnArrowUI[1]->SetActive(!one);
  auto* sounds = SoundManager_Mul::Instance().get();
  // The sounds and the effects are moved to the shooter's side, x -1.5 for player 1 and 2.0 for
  // player 2.
  if (sounds) sounds->transform().setPosition({one ? -1.5f : 2.0f, 0.2f, 0});
  if (auto* effect = EffectManager_Mul::Instance().get()) effect->transform().setPosition({one ? -1.5f : 2.0f, 2, 56});
  if (gm.image_turn[0]) gm.image_turn[0]->SetActive(one);
  if (gm.image_turn[1]) gm.image_turn[1]->SetActive(!one);
  Player_Ctrl_Mul* archer = gm.player_Ctrl.get();
  if (!archer) return;
  // On the shooter's own headset the other player is the opponent, so the first call switches the
  // opponent's solver on and the second this headset's own.
  if (gm.IsMyTurn()) {
    if (sounds) Play(sounds->audio_PlayerReady);
    // The shooter's avatar follows its rig again; the watcher's turns its own off.
    gm.SetAvatarSolver(one ? E_Player::player_2 : E_Player::player_1, true);
    archer->OwnAvatarActive_Func(true);
    archer->MoveTo(archer->pos_Start, 0);
  } else {
    archer->isToArrowMove = false;
    archer->OwnAvatarActive_Func(false);
    archer->MoveTo(one ? engine::Vector3{-0.95f, 2.1f, -1.9f} : engine::Vector3{0.97f, 2.1f, -1.9f}, one ? -8.0f : 8.0f);
  }
}

engine::Routine WorldUI_Ctrl_Mul::CorEndUI() {
  auto* gm = GameManager_Mul::instance().get();
  if (!gm) co_return;
  // The watching archer was standing aside with its avatar solver off, so both are restored before
  // any result is shown.
  if (Player_Ctrl_Mul* archer = gm->player_Ctrl.get()) archer->MoveTo(archer->pos_Start, 0);
  gm->SetAvatarSolver(E_Player::player_1, true);
  gm->SetAvatarSolver(E_Player::player_2, true);
  PlayUIOn();
  using SetEnd = GameManager_Mul::SetEnd;
  const SetEnd end = gm->DecideSetEnd();
  const E_Player me = gm->LocalPlayer();
  if (end == SetEnd::Player1Wins || end == SetEnd::Player2Wins || end == SetEnd::Draw) {
    // Compares two yes-or-no answers: on player 2's headset a win of player 2 gives false ==
    // false, hence won. For a draw the value means nothing, which is why both choices below test
    // for Draw first.
    const bool won = (end == SetEnd::Player1Wins) == (me == E_Player::player_1);
    const auto outcome = end == SetEnd::Draw ? GameManager_Mul::Outcome::Draw
                         : won               ? GameManager_Mul::Outcome::Won
                                             : GameManager_Mul::Outcome::Lost;
    ShowResult(end == SetEnd::Draw ? Result::Draw : won ? Result::Win : Result::Lose);
    gm->ReportResult(outcome);
    // Stops Update, so no further turn or set can start once the match is decided.
    gm->isGameStart = false;
    if (anim) anim->SetTrigger("Open_End");
    EndGameUI();
    co_return;
  }
  Player_Ctrl_Mul* archer = gm->player_Ctrl.get();
  const bool shootOff = end == SetEnd::ShootOff;
  if (shootOff) {
    if (archer && archer->ShootOffCanvas) archer->ShootOffCanvas->SetActive(true);
    ShowResult(Result::ShootOff);
  } else {
    // The scores are read from this headset's side, so a set of 27 to 25 shows as won on one
    // headset and lost on the other.
    const float mine = me == E_Player::player_1 ? gm->score_Player_1 : gm->score_Player_2;
    const float theirs = me == E_Player::player_1 ? gm->score_Player_2 : gm->score_Player_1;
    ShowResult(mine > theirs ? Result::SetWin : mine < theirs ? Result::SetLose : Result::SetDraw);
  }
  if (anim) anim->SetTrigger("Open_End");
  co_await engine::Wait(5.0f);
  if (anim) anim->SetTrigger("Close_End");
  // A shoot-off takes a single arrow, which goes into slot 0.
  FillOwnQuiver(shootOff ? 1 : 3);
  if (shootOff && archer && archer->ShootOffCanvas) archer->ShootOffCanvas->SetActive(false);
  co_await engine::Wait(1.5f);
  // Lets Update open the next turn. The scores are zeroed in the same step, before that turn can
  // begin.
  isOnceTurnUI = false;
  gm->score_Player_1 = gm->score_Player_2 = 0;
  if (!shootOff) co_return;
  gm->isShotOff = true;
  // Replaces the distance left from the last set, so an old hit is not carried into the shoot-off;
  // the next hit overwrites it.
  for (auto& target : gm->target_Ctrl)
    if (target) target->goDistance = 10;
}

void WorldUI_Ctrl_Mul::ShowResult(Result result) {
  const bool korean = LocalizingManager::GetInstance().gameLanguage == LocalizingManager::GameLanguageState::korean;
  struct Look {
    const char* english;
    const char* korean;
    engine::Color colour;
  };
  // Indexed by the numeric value of Result, so the rows must keep the order of that enum.
  // Languages other than Korean get the English column.
  static constexpr Look looks[] = {
      {"WIN", "승리", kCyan},           {"LOSE", "패배", kRed},        {"DRAW", "무승부", kYellow},
      {"SET WIN", "세트 승리", kCyan},  {"SET LOSE", "세트 패배", kRed}, {"SET DRAW", "세트 무승부", kYellow},
      {"슛 오프!!", "슛 오프!!", kYellow},
  };
  const Look& look = looks[static_cast<size_t>(result)];
  SetAll(text_WLD, korean ? look.korean : look.english);
  // Only the first label takes the result's colour; the second keeps its own.
  if (text_WLD[0]) text_WLD[0]->setColor(look.colour);
}

// Runs both from the turn coroutine's timer and as a remote call. Clearing the flag tells the
// timer that the panel is already closed.
void WorldUI_Ctrl_Mul::CloseTurnUI() {
  isOpenTurnUI = false;
  if (anim_turn) anim_turn->SetTrigger("Close_ServeTurn");
}

void WorldUI_Ctrl_Mul::CloseTurnUI_Func() {
  if (pv) pv->RPC("CloseTurnUI", engine::RpcTarget::All);
}

// True means the opponent has gone and this headset wins; false means this headset itself is
// declared gone and loses.
void WorldUI_Ctrl_Mul::DisConnectedScore() { EndDisconnected(true); }
void WorldUI_Ctrl_Mul::DisConnectedSleep() { EndDisconnected(false); }

void WorldUI_Ctrl_Mul::EndDisconnected(bool won) {
  // Only the first report counts, so a later one can neither change the result shown nor report a
  // second one.
  if (std::exchange(disconnectionShown_, true)) return;
  SetActiveAll(OffObject, false);
  SetActiveAll(OnObject, true);
  isLastEnd = true;
  auto* gm = GameManager_Mul::instance().get();
  if (gm) gm->OffChargePlayer();
  if (gm && gm->player_Ctrl && gm->player_Ctrl->DisconnectCanvas) gm->player_Ctrl->DisconnectCanvas->SetActive(false);
  world().time().setTimeScale(1);
  // A start, turn or end panel still waiting would otherwise resume and open over the
  // disconnection result.
  StopAllCoroutines();
  ShowDisconnected(won);
  if (gm) gm->ReturnToLobby(5.0f);
}

void WorldUI_Ctrl_Mul::ShowDisconnected(bool won) {
  if (auto* gm = GameManager_Mul::instance().get()) {
    // Clearing isGameStart keeps Update from starting new coroutines after the old ones were
    // stopped.
    gm->isSetStart = gm->isGameStart = false;
    gm->ReportResult(won ? GameManager_Mul::Outcome::OpponentGone : GameManager_Mul::Outcome::DeclaredGone);
  }
  if (start_UI) start_UI->SetActive(false);
  if (turn_UI) turn_UI->SetActive(false);
  ShowResult(won ? Result::Win : Result::Lose);
  if (anim) anim->SetTrigger("Open_End");
}

// Called after CorEndUI has moved the archer back to its start, because the panel is placed four
// units along z from where the archer stands. The hand pointers, hidden since the opening, come
// back with the exit button. Without an archer the button still appears, and the panel stays where
// it is.
void WorldUI_Ctrl_Mul::EndGameUI() {
  isEndGame = true;
  if (auto* sounds = SoundManager_Mul::Instance().get()) Play(sounds->audio_Click);
  auto* gm = GameManager_Mul::instance().get();
  Player_Ctrl_Mul* archer = gm ? gm->player_Ctrl.get() : nullptr;
  if (ExitButton) ExitButton->SetActive(true);
  if (!archer) return;
  if (archer->MenuCanvas) archer->MenuCanvas->SetActive(false);
  transform().setPosition(archer->transform().position() + engine::Vector3{0, 0, 4});
  SetActiveAll(archer->vrHandPointer, true);
}

void WorldUI_Ctrl_Mul::ClickExitButton() {
  auto* gm = GameManager_Mul::instance().get();
  // The fade is optional: without an archer or fade manager the lobby is loaded all the same.
  if (gm && gm->player_Ctrl && gm->player_Ctrl->fadeManager) gm->player_Ctrl->fadeManager->StartFadeOut(1);
  LoadingSceneManager::LoadScene("Lobby");
}

// The values arrive as finished text and are written unchanged to both labels of each pair;
// SerialWLR2 does the same for player 2.
void WorldUI_Ctrl_Mul::SerialWLR1(std::string WinScore, std::string LoseScore, std::string Rate) {
  SetAll(player1_WinScore, WinScore);
  SetAll(player1_LoseScore, LoseScore);
  SetAll(player1_Rate, Rate);
}

void WorldUI_Ctrl_Mul::SerialWLR2(std::string WinScore, std::string LoseScore, std::string Rate) {
  SetAll(player2_WinScore, WinScore);
  SetAll(player2_LoseScore, LoseScore);
  SetAll(player2_Rate, Rate);
}

}  // namespace game

/*
 * Runs one archer's rig in an online match, as the local player's own copy or as the opponent's
 * copy on the other headset. The owner's copy turns the mouse button into a draw, a release or a
 * shot each frame, and sends every step as a remote call through the rig's view. Both headsets
 * then work out draw strength, sounds and arrow from those calls. Set-up needs the match manager
 * and its avatars first, because bow, hands and aim marker are found through them. The strength in
 * currentForce drives the fade, the charge sound and the arrow's flight time, so it must outlast
 * the launch.
 */
#include "game/online_match/Player_Ctrl_Mul.h"

#include "engine/anim/FullBodyIK.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FadeManager_Mul.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/match/AimDrift.h"
#include "game/match/SetActiveAll.h"
#include "game/match/WindManager.h"
#include "game/online_match/Arrow_Ctrl_Mul.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/Quiver_Ctrl_Mul.h"
#include "game/online_match/ScopeCamCtrl_Mul.h"
#include "game/online_match/SoundManager_Mul.h"
#include "game/online_match/Time_Ctrl_Mul.h"
#include "game/online_match/WindDP_Ctrl_Mul.h"
#include "game/online_match/WorldUI_Ctrl_Mul.h"
#include "game/persistence/SettingDataCtrl.h"

namespace game {

// Ties the names used in stored scene data to members. The inherited entries come first, and a
// member left out of the table is not reachable by name.
const engine::FieldTable& Player_Ctrl_Mul::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("pv", &Player_Ctrl_Mul::pv)
      .Add("otherBowType", &Player_Ctrl_Mul::otherBowType)
      .Add("isUseExit", &Player_Ctrl_Mul::isUseExit)
      .Add("controllerObject", &Player_Ctrl_Mul::controllerObject)
      .Add("gaugeImage", &Player_Ctrl_Mul::gaugeImage)
      .Add("gaugeAnim", &Player_Ctrl_Mul::gaugeAnim)
      .Add("fadeGroup", &Player_Ctrl_Mul::fadeGroup)
      .Add("blackLabel", &Player_Ctrl_Mul::blackLabel)
      .Add("vrPointer", &Player_Ctrl_Mul::vrPointer)
      .Add("vrHandPointer", &Player_Ctrl_Mul::vrHandPointer)
      .Add("DisconnectCanvas", &Player_Ctrl_Mul::DisconnectCanvas)
      .Add("Text_disconnectCount", &Player_Ctrl_Mul::Text_disconnectCount)
      .Add("ShootOffCanvas", &Player_Ctrl_Mul::ShootOffCanvas)
      .Add("MenuCanvas", &Player_Ctrl_Mul::MenuCanvas)
      .Add("text_Local", &Player_Ctrl_Mul::text_Local);
  return table;
}

using engine::Vector3;

namespace {
constexpr const char* kBowPath =
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 L Clavicle/Bip001 L UpperArm/"
    "Bip001 L Forearm/Bip001 L Hand/Pos_Bow";
// Units per second for the view that follows an arrow. The way to pos_End is about 40 units, so
// the trip takes some 1.14 seconds.
constexpr float kTravelSpeed = 35.0f;

void Show(engine::Transform* t, bool shown) {
  if (t) t->gameObject().SetActive(shown);
}
}  // namespace

// Three rows, English, Korean and Chinese, with the same five captions in the same order. A
// caption added, removed or moved in one row needs the same change in the others.
const LocalizingManager::CaptionTable Player_Ctrl_Mul::str_Local = {{
    {"Notification", "The connection has been lost", "Connecting...", "Notification", "Shoot-off! Last shot!"},
    {"알림", "상대방의 접속이 끊어졌습니다", "연결중...", "알림", "슛오프!! 마지막 한 발!"},
    {"通知", "连接中断", "连接中...", "通知", "开球!最后一枪"},
}};

// Remote calls are sent by these strings, so a name here must match the one passed to RPC exactly.
// Each call this class sends has its entry here.
const engine::MethodTable& Player_Ctrl_Mul::Methods() {
  static const engine::MethodTable table = engine::MethodTable()
                                               .Add("OtherBowType", &Player_Ctrl_Mul::OtherBowType)
                                               .Add("OtherHandRight", &Player_Ctrl_Mul::OtherHandRight)
                                               .Add("AnimPlay", &Player_Ctrl_Mul::AnimPlay)
                                               .Add("OnCharge", &Player_Ctrl_Mul::OnCharge)
                                               .Add("OffCharge", &Player_Ctrl_Mul::OffCharge)
                                               .Add("TargetPos", &Player_Ctrl_Mul::TargetPos)
                                               .Add("ArrowShot", &Player_Ctrl_Mul::ArrowShot)
                                               .Add("ArrowShot2", &Player_Ctrl_Mul::ArrowShot2)
                                               .Add("MasterAvatarActive", &Player_Ctrl_Mul::MasterAvatarActive)
                                               .Add("ClientAvatarActive", &Player_Ctrl_Mul::ClientAvatarActive);
  return table;
}

void Player_Ctrl_Mul::Awake() {
  if (!pv) pv = GetComponent<engine::NetworkView>();
  if (!pv) return;
  pv->synchronization = engine::ViewSynchronization::UnreliableOnChange;
  pv->observed = this;
}

void Player_Ctrl_Mul::Start() {
  if (fadeManager) fadeManager->StartFadeIn(1);
  // Must precede OffChargeFade below, which hands Head to the scope camera: both Head and the
  // camera are set during this call.
  myPlayerSetting();
  currentForce = 0;
  isCatchArrow = isOnceTwinkle = isShot = isOnFade = isOtherHandRight = isMenu = isToArrowMove = false;
  pos_Trajectory = Vector3::zero();
  pos_Start = transform().position();
  // Fixed once, from the place where the rig stands at start: 40 units ahead and half a unit up.
  // Update moves the view towards it after a shot at the target.
  pos_End = pos_Start + Vector3{0, 0.5f, 40};
  otherBowType = 1;
  OffChargeFade();
  trans_RayPos = controllerObject ? controllerObject->Find("RayPoint") : nullptr;
  LocalizingManager::GetInstance().MatchingLocalizing(text_Local, str_Local);
}

// Works on both headsets without asking for actor numbers. On the master, its own rig gives true
// == true, so player 1, and the other gives false == true, so player 2. On the follower, its own
// gives true == false, so player 2, and the other false == false, so player 1.
bool Player_Ctrl_Mul::IsPlayer1Rig() const {
  const bool master = GameManager_Mul::instance() && GameManager_Mul::instance()->IsMaster();
  return pv && pv->isMine() == master;
}

engine::GameObject* Player_Ctrl_Mul::Avatar() const {
  auto* gm = GameManager_Mul::instance().get();
  if (!gm) return nullptr;
  return IsPlayer1Rig() ? gm->Player01Avatar.get() : gm->Player02Avatar.get();
}

// ---- set-up -----------------------------------------------------------------------------------

void Player_Ctrl_Mul::myPlayerSetting() {
  engine::GameObject* avatar = Avatar();
  // Without an avatar or a view nothing below is set up, so later code has to test the bow, hand
  // and marker handles before using them.
  if (!avatar || !pv) return;
  if (pv->isMine())
    SetUpOwner(*avatar);
  else
    SetUpRemote(*avatar);
  trans_ballPool = transform().Find("BallPool");
  ob_HandArrow = trans_HandArrow ? &trans_HandArrow->gameObject() : nullptr;
  engine::Transform* lying = trans_BowArrow ? trans_BowArrow->Find("BOW/Bone009/ARROW") : nullptr;
  // The arrow lying on the bow gives Launch its start position and rotation. It sits inside the
  // bow, so it can be looked up only after the set-up above has created one.
  ob_BowArrow = lying ? &lying->gameObject() : nullptr;
  if (engine::GameObject* ball = world().Instantiate("Prefab/RedBall", Vector3::zero(), engine::Quaternion::identity(),
                                                     trans_ballPool.get())) {
    // The ball doubles as the store of the aim point: TargetRay or TargetPos moves it and Launch
    // reads its position. That works while it is hidden too.
    trans_Trajectory = &ball->transform();
    ball->SetActive(false);
  }
}

// Only the local player's copy gets the pointer, head displays and wind and clock panels. These
// are hooked into the shared wind and match managers, which must therefore point at this rig and
// not at the opponent's.
void Player_Ctrl_Mul::SetUpOwner(engine::GameObject& avatar) {
  if (vrPointer) vrPointer->SetActive(true);
  engine::Transform* head = transform().Find("Head");
  Head = head ? &head->gameObject() : nullptr;
  for (const char* part : {"Head/HeadIK", "Head/AimCanvas", "Head/FadeCanvas"}) Show(transform().Find(part), true);
  engine::Transform* eye = transform().Find("Head/AimCanvas/EyeDisplay");
  WindManager& wind = WindManager::GetInstance();
  if (engine::Transform* arrow = transform().Find("Head/AimCanvas/EyeDisplay/WindArrowBG/WindArrow"))
    wind.windAnim = arrow->gameObject().GetComponent<engine::Animator>();
  // Slot 0 is the display before the eye and slot 1 the one in the stadium. Either may be null if
  // its object is not found.
  wind.windDisplayCtrl.resize(2);
  wind.windDisplayCtrl[0] = eye ? eye->gameObject().GetComponent<WindDP_Ctrl_Mul>() : nullptr;
  engine::GameObject* stadium = world().Find("Stadium_Another");
  wind.windDisplayCtrl[1] = stadium ? stadium->GetComponentInChildren<WindDP_Ctrl_Mul>(true) : nullptr;
  if (auto* gm = GameManager_Mul::instance().get(); gm && eye) {
    gm->time_Ctrl[1] = eye->gameObject().GetComponent<Time_Ctrl_Mul>();
    // The follower's clocks take the master's time from the wind's stream.
    if (gm->time_Ctrl[1]) wind.timeDisplays.emplace_back(gm->time_Ctrl[1]);
  }
  auto* data = GameDataCtrl::instance().get();
  // Racket numbers count from 0 and bow types from 1, so racket 0 is sent as type 1. Without game
  // data it is type 1 as well.
  pv->RPC("OtherBowType", engine::RpcTarget::Others, {(data ? data->GetRacketNum() : 0) + 1});
  const bool rightHanded = SettingDataCtrl::instance().IsRightHanded();
  pv->RPC("OtherHandRight", engine::RpcTarget::Others, {rightHanded});
  trans_BowArrow = avatar.transform().Find(kBowPath);
  chargeForce = avatar.transform().Find("Position");
  // The bow has to exist before the next lines, since TakeHands and the bow camera look for
  // children below "BOW".
  CreateBow(1);
  TakeHands(rightHanded);
  trans_BowCam = trans_BowArrow ? trans_BowArrow->Find("BOW/AimingPoint/BowCam") : nullptr;
}

void Player_Ctrl_Mul::SetUpRemote(engine::GameObject& avatar) {
  trans_BowArrow = avatar.transform().Find(kBowPath);
  CreateBow(1);
  if (scopeCamCtrl) scopeCamCtrl->gameObject().SetActive(false);
  TakeHands(isOtherHandRight);
}

void Player_Ctrl_Mul::TakeHands(bool rightHanded) {
  trans_HandArrow = transform().Find(rightHanded ? "HandCenter/RightHandIK" : "HandCenter/LeftHandIK");
  trans_Aim = trans_BowArrow ? trans_BowArrow->Find("BOW/AimingPoint") : nullptr;
}

// Hangs a bow on the avatar's hand bone. The rotation and position are set after the parent
// because they are local values, measured from that bone. The prefab name is built from the type,
// so type 1 loads "Prefab/Mul/BOW1".
void Player_Ctrl_Mul::CreateBow(int type) {
  if (!trans_BowArrow) return;
  engine::GameObject* bow =
      world().Instantiate("Prefab/Mul/BOW" + std::to_string(type), Vector3::zero(), engine::Quaternion::identity());
  if (!bow) return;
  bow->transform().SetParent(trans_BowArrow.get(), false);
  bow->transform().setLocalRotation(engine::Quaternion::Euler(197.978f, 108.049f, -30.84601f));
  bow->transform().setLocalPosition({-0.135f, -0.028f, -0.065f});
  // The look-ups of the aiming point, the bow camera and the lying arrow all begin with this name.
  // Another name would leave them null.
  bow->setName("BOW");
  scopeCamCtrl = bow->GetComponentInChildren<ScopeCamCtrl_Mul>(true);
  if (scopeCamCtrl) scopeCamCtrl->scopeTrPickup = transform().Find("Head");
}

// ---- every frame ------------------------------------------------------------------------------

void Player_Ctrl_Mul::Update() {
  auto* gm = GameManager_Mul::instance().get();
  if (!gm || !gm->isGameStart) return;
  // Comes before the ownership and clock tests, so a view already travelling goes on when the shot
  // clock has run down.
  if (isToArrowMove)
    transform().setPosition(Vector3::MoveTowards(transform().position(), pos_End, kTravelSpeed * time().deltaTime()));
  // From here on only the owner acts. In the last tenth of a second of the clock no press, draw or
  // release is handled.
  if (!pv || !pv->isMine() || gm->time <= 0.1f) return;
  if (isCatchArrow) Draw();
  auto& input = world().Service<engine::Input>();
  // A draw can begin only in a running set, outside the menu and on the player's own turn. The
  // release below asks for neither turn nor menu, so a draw already begun can still be ended.
  if (input.GetMouseButtonDown(0) && gm->isSetStart && !isMenu && gm->IsMyTurn()) Press(*gm);
  if (input.GetMouseButtonUp(0) && gm->isSetStart) Release(*gm);
}

void Player_Ctrl_Mul::Draw() {
  pv->RPC("OnCharge", engine::RpcTarget::All);
  OnChargeFade();
  SetGaugeFill();
  // Full draw is read from the avatar's moving point, the same value the gauge shows. The flag
  // makes the twinkle play once per draw, and it is also what Release requires for a shot.
  if (chargeForce && chargeForce->localPosition().z > 0.99f && !isOnceTwinkle) {
    if (gaugeAnim) gaugeAnim->SetTrigger("Twinkle");
    isOnceTwinkle = true;
  }
  AimDrift::Follow(*this, world().Service<engine::Input>().mousePosition());
}

void Player_Ctrl_Mul::Press(GameManager_Mul& gm) {
  if (anim) anim->ResetTrigger("Idle");
  AnimPlay_Func("Charge");
  isCatchArrow = true;
  // The whole-number division gives two successive shots of the count the same arrow: counts 4 and
  // 5 both give arrow 2. Release uses the same formula to put the arrow back.
  if (auto quiver = gm.OwnQuiver()) quiver->NonActiveArrow_Func(gm.shotCount / 2);
  if (auto* ui = WorldUI_Ctrl_Mul::Instance().get(); ui && ui->isOpenTurnUI) ui->CloseTurnUI_Func();
}

void Player_Ctrl_Mul::Release(GameManager_Mul& gm) {
  isOnFade = false;
  // A draw let go before the twinkle is cancelled: the archer returns to idle, the arrow goes back
  // into the quiver and no shot is used.
  if (isCatchArrow && isOnceTwinkle) {
    Shoot(gm);
  } else {
    AnimPlay_Func("Idle");
    if (auto quiver = gm.OwnQuiver(); quiver && isCatchArrow) quiver->OnActiveArrow_Func(gm.shotCount / 2);
  }
  isCatchArrow = false;
  pv->RPC("OffCharge", engine::RpcTarget::All);
  OffChargeFade();
  SetGaugeFill();
  if (gaugeAnim) gaugeAnim->SetTrigger("TwinkleNon");
  isOnceTwinkle = false;
  SetActiveAll(gm.turnOffObjects, true);
}

// The aim point goes out before the launch, and the launch before the draw ends, so the other
// headset launches the same arrow at the same strength.
void Player_Ctrl_Mul::Shoot(GameManager_Mul& gm) {
  TargetRay();
  pv->RPC("TargetPos", engine::RpcTarget::Others, {pos_Trajectory});
  pv->RPC(gm.IsMaster() ? "ArrowShot" : "ArrowShot2", engine::RpcTarget::All);
  // Decided from the aim point, before the arrow has flown. An aim outside the player's own target
  // leaves the view on the shooting line.
  if (trans_Trajectory && InOwnTargetBox(gm.IsMaster(), trans_Trajectory->position())) {
    isToArrowMove = true;
    // The avatar stays on the shooting line while the view travels with the arrow.
    OwnAvatarActive_Func(false);
  }
  AnimPlay_Func("Shot");
  world().Service<engine::Vibration>().Vibrate();
}

// The two targets stand side by side, mirrored about x = 0. A point at (-1.2, 1.5, 56) lies in
// player 1's box but not in player 2's, so aiming at the neighbour's target does not count.
bool Player_Ctrl_Mul::InOwnTargetBox(bool player1, Vector3 p) {
  const float left = player1 ? -2.5f : 0.7f, right = player1 ? -0.7f : 2.5f;
  return p.x >= left && p.x <= right && p.y >= 0.6f && p.y <= 2.35f && p.z >= 55 && p.z <= 57;
}

Vector3 Player_Ctrl_Mul::TargetRay() {
  WindManager& wind = WindManager::GetInstance();
  const Vector3 origin = trans_BowCam ? trans_BowCam->position() : transform().position();
  const Vector3 forward = trans_BowCam ? trans_BowCam->forward() : transform().forward();
  // Wind bends the aim slightly before the ray is cast. With a force of 5 and windSin at 1 the
  // sideways part is -0.01, about half a unit to the left at a distance of 50.
  const Vector3 dir = (forward + transform().up() * (wind.windCos * wind.windForce * 0.002f) +
                       transform().right() * (wind.windSin * wind.windForce * -0.002f))
                          .normalized();
  // The tilde inverts the mask: the ray hits everything except these four layers, so canvases and
  // arrows already shot do not stop it.
  const int mask = ~engine::LayerMask::GetMask(world(), {"UI", "Arrow", "Trigger", "Camera"});
  engine::RaycastHit hit;
  Vector3 point;
  if (engine::Physics::Raycast(world(), origin, dir, hit, 70.0f, mask))
    point = hit.point;
  else
    point = trans_Aim ? trans_Aim->position() + trans_Aim->forward() * 50.0f : origin + forward * 50.0f;
  if (trans_Trajectory) {
    trans_Trajectory->setPosition(point);
    trans_Trajectory->gameObject().SetActive(true);
  }
  pos_Trajectory = point;
  return point;
}

// ---- the focus fade ---------------------------------------------------------------------------

void Player_Ctrl_Mul::FadeFollows(engine::Transform* parent) {
  if (fadeGroup && parent) fadeGroup->transform().SetParent(parent, true);
}

void Player_Ctrl_Mul::OnChargeFade() {
  engine::Transform* head = Head ? &Head->transform() : nullptr;
  // The fade has just passed 0.7: it is held there, detached from the head, and the scope camera
  // turns to the aim point. isOnFade makes this happen once per draw.
  if (fadeColor > 0.7f && !isOnFade) {
    if (fadeGroup) {
      const Vector3 e = fadeGroup->transform().eulerAngles();
      fadeGroup->transform().setRotation(engine::Quaternion::Euler(e.x, e.y, 0));
    }
    FadeFollows(&transform());
    if (trans_RayPos) trans_RayPos->LookAt(TargetRay());
    if (scopeCamCtrl) scopeCamCtrl->scopeTrPickup = trans_RayPos;
    isOnFade = true;
    fadeColor = 0.7f;
  } else if (fadeColor <= 0) {
    if (scopeCamCtrl) scopeCamCtrl->scopeTrPickup = head;
    FadeFollows(head);
    if (fadeGroup) {
      fadeGroup->transform().setLocalRotation(engine::Quaternion::Euler(0, 180, 0));
      fadeGroup->transform().setLocalPosition({0, 0, 1});
    }
    fadeColor = 0;
  }
  // With a fixed step of 0.02 this is 0.03 a call. The fade thus needs about 24 calls to pass 0.7,
  // while the strength rises from 0.7 to about 0.94, still below the upper bound of the next test.
  const float step = 1.5f * time().fixedDeltaTime();
  if (currentForce > 0.7f && currentForce < 1 && !isOnFade) {
    fadeColor += step;
    auto* gm = GameManager_Mul::instance().get();
    // A narrow band at the start of the fade, so the pointer and the side objects are switched off
    // in a few calls and not throughout the draw. Release shows turnOffObjects again.
    if (currentForce < 0.73f && gm) {
      if (gm->vrHeadPointer) gm->vrHeadPointer->SetActive(false);
      SetActiveAll(gm->IsMaster() ? gm->turnOffObject_P1 : gm->turnOffObject_P2, false);
    }
  } else if (currentForce > 0 && currentForce < 0.7f) {
    fadeColor -= step;
  }
  ApplyFade();
}

// Puts the fade back in its resting state at once, without counting down. fadeColor must be zeroed
// too, or the next draw would start partly dark.
void Player_Ctrl_Mul::OffChargeFade() {
  engine::Transform* head = Head ? &Head->transform() : nullptr;
  if (scopeCamCtrl) scopeCamCtrl->scopeTrPickup = head;
  FadeFollows(head);
  fadeColor = 0;
  if (fadeGroup) fadeGroup->setAlpha(0);
  for (auto& label : blackLabel)
    if (label) label->setColor({0, 0, 0, 0});
}

// The two parts follow different values: the group takes the stepped fade, the labels the draw
// strength itself. At a strength of 0.8 the labels have an alpha of 0.68.
void Player_Ctrl_Mul::ApplyFade() {
  if (fadeGroup) fadeGroup->setAlpha(fadeColor);
  for (auto& label : blackLabel)
    if (label) label->setColor({0, 0, 0, 0.85f * currentForce});
}

void Player_Ctrl_Mul::SetGaugeFill() {
  if (gaugeImage && chargeForce) gaugeImage->setFillAmount(chargeForce->localPosition().z);
}

void Player_Ctrl_Mul::ClearFade() {
  if (fadeManager && fadeManager->Image) fadeManager->Image->setColor({0, 0, 0, 0});
  for (auto& label : blackLabel)
    if (label) label->setColor({0, 0, 0, 0});
}

void Player_Ctrl_Mul::MoveTo(Vector3 position, float yaw) {
  transform().setPosition(position);
  transform().setRotation(engine::Quaternion::Euler(0, yaw, 0));
}

void Player_Ctrl_Mul::ButtonExit() {
  if (!isMenu) return;
  isUseExit = false;
  if (auto* sounds = SoundManager_Mul::Instance().get(); sounds && sounds->audio_Click) sounds->audio_Click->Play();
  world().scenes().LoadScene("Lobby");
}

// ---- remote calls -----------------------------------------------------------------------------

// A rig is driven only by its own player: a call through its view from anyone else is refused.
bool Player_Ctrl_Mul::FromOwner(const char* call) const {
  const int sender = pv ? pv->rpcSender() : 0;
  // A missing view also yields sender 0, so the first test ends the check before pv is used.
  if (sender == 0 || sender == pv->ownerActorNumber) return true;
  engine::Log::Errorf("\"{}\" from actor {} to the rig of actor {}; refused", call, sender, pv->ownerActorNumber);
  return false;
}

void Player_Ctrl_Mul::AnimPlay_Func(const std::string& name) {
  if (pv) pv->RPC("AnimPlay", engine::RpcTarget::All, {name});
}

void Player_Ctrl_Mul::OtherBowType(int type) {
  if (FromOwner("OtherBowType")) otherBowType = type;
}

void Player_Ctrl_Mul::OtherHandRight(bool isRight) {
  if (FromOwner("OtherHandRight")) isOtherHandRight = isRight;
}

void Player_Ctrl_Mul::AnimPlay(std::string name) {
  if (!FromOwner("AnimPlay")) return;
  if (anim) anim->SetTrigger(name);
  if (name != "Charge") return;
  if (auto* sounds = SoundManager_Mul::Instance().get(); sounds && sounds->audio_catch2) sounds->audio_catch2->Play();
}

// Each call is one frame of the owner's draw; the strength is their count, on both headsets.
void Player_Ctrl_Mul::OnCharge() {
  if (!FromOwner("OnCharge")) return;
  // The fixed step, not the frame time, is added, so headsets with different frame rates get the
  // same strength from the same number of calls. At 0.02 each call adds 0.01, and a full draw
  // takes about 100.
  currentForce = std::min(currentForce + 0.5f * time().fixedDeltaTime(), 1.0f);
  auto* sounds = SoundManager_Mul::Instance().get();
  if (!sounds || !sounds->audio_Charge) return;
  // Silent below a tenth of the draw, then louder and higher with it: a strength of 0.5 gives
  // volume 0.55 and pitch 1.15.
  sounds->audio_Charge->setVolume(currentForce < 0.1f ? 0.0f : 0.5f * currentForce + 0.3f);
  sounds->audio_Charge->setPitch(0.3f * currentForce + 1);
}

void Player_Ctrl_Mul::OffCharge() {
  if (!FromOwner("OffCharge")) return;
  currentForce = 0;
  engine::GameObject* avatar = Avatar();
  // Done on both headsets, so each copy of the avatar takes its head and pelvis from this rig
  // again once the draw ends.
  if (auto* solver = avatar ? avatar->GetComponent<engine::FullBodyIK>() : nullptr) {
    if (headIKPosition) solver->headTarget = &headIKPosition->transform();
    if (pelvisIKPosition) solver->pelvisTarget = &pelvisIKPosition->transform();
  }
  if (auto* sounds = SoundManager_Mul::Instance().get(); sounds && sounds->audio_Charge) {
    sounds->audio_Charge->setVolume(0);
    sounds->audio_Charge->setPitch(1);
  }
  // Gauge, twinkle and aim drift belong to the player who draws, so the opponent's copy stops
  // here.
  if (!pv || !pv->isMine()) return;
  SetGaugeFill();
  if (gaugeAnim) gaugeAnim->SetTrigger("TwinkleNon");
  isOnceTwinkle = false;
  list_Vec.clear();
  AimDrift::Straighten(*this);
}

void Player_Ctrl_Mul::TargetPos(Vector3 Pos) {
  if (!FromOwner("TargetPos")) return;
  // A NaN or infinite coordinate would carry over into the arrow's distance, flight time and
  // velocity. The marker keeps its former position when the point is refused.
  if (!std::isfinite(Pos.x) || !std::isfinite(Pos.y) || !std::isfinite(Pos.z)) {
    engine::Log::Error("\"TargetPos\" with a point that is not finite; refused");
    return;
  }
  if (trans_Trajectory) trans_Trajectory->setPosition(Pos);
}

void Player_Ctrl_Mul::ArrowShot() {
  if (FromOwner("ArrowShot")) Launch(true);
}

void Player_Ctrl_Mul::ArrowShot2() {
  if (FromOwner("ArrowShot2")) Launch(false);
}

void Player_Ctrl_Mul::Launch(bool player1) {
  // The call's name and the rig must agree on the player, because the name also picks the arrow
  // prefab.
  if (IsPlayer1Rig() != player1) {
    engine::Log::Errorf("\"{}\" through player {}'s rig; refused", player1 ? "ArrowShot" : "ArrowShot2",
                        IsPlayer1Rig() ? 1 : 2);
    return;
  }
  // Without a draw there is no flight time: such an arrow would never be launched by the owner.
  if (!ob_BowArrow || !trans_Trajectory || currentForce <= 0) {
    engine::Log::Error("An online arrow was to be launched without a bow, an aim point or a draw; not launched");
    return;
  }
  const engine::Transform& from = ob_BowArrow->transform();
  engine::GameObject* arrow =
      world().Instantiate(player1 ? "Prefab/Arrow_Mul" : "Prefab/Arrow_Mul2", from.position(), from.rotation());
  auto* flight = arrow ? arrow->GetComponent<Arrow_Ctrl_Mul>() : nullptr;
  if (!flight) return;
  arrow->transform().Rotate({90, 0, 0});
  const Vector3 aim = trans_Trajectory->position();
  // Flight time falls as the draw grows: over 55 units a full draw takes 1.1 seconds and half a
  // draw 2.2. The test above keeps the divisor from being zero.
  const float t = Vector3::Distance(arrow->transform().position(), aim) / (currentForce * 50);
  WindManager& wind = WindManager::GetInstance();
  flight->SetPlay(pv->isMine(), wind.GetVelocityAtoB(arrow->transform().position(), aim, t),
                  {wind.windSin * wind.windForce, wind.windCos * wind.windForce}, aim);
  if (auto* sounds = SoundManager_Mul::Instance().get(); sounds && sounds->audio_Shot) sounds->audio_Shot->Play();
  if (auto* gm = GameManager_Mul::instance().get()) SetActiveAll(gm->turnArrow, false);
  isShot = true;
}

void Player_Ctrl_Mul::OnSerializeView(engine::ViewStream& stream) {
  auto* gm = GameManager_Mul::instance().get();
  // The grip value is exchanged only while a set is running. Between sets each side keeps the last
  // one it had.
  if (!gm || !gm->isSetStart) return;
  if (stream.isWriting())
    stream.SendNext(gripAxes);
  else if (!stream.values().empty())
    gripAxes = stream.ReceiveNextFloat();
}

void Player_Ctrl_Mul::MasterAvatarActive(bool b) {
  if (!FromOwner("MasterAvatarActive")) return;
  if (auto* gm = GameManager_Mul::instance().get()) gm->SetAvatarSolver(E_Player::player_1, b);
}

void Player_Ctrl_Mul::ClientAvatarActive(bool b) {
  if (!FromOwner("ClientAvatarActive")) return;
  if (auto* gm = GameManager_Mul::instance().get()) gm->SetAvatarSolver(E_Player::player_2, b);
}

void Player_Ctrl_Mul::MasterAvatarActive_Func(bool b) {
  if (pv) pv->RPC("MasterAvatarActive", engine::RpcTarget::All, {b});
}

void Player_Ctrl_Mul::ClientAvatarActive_Func(bool b) {
  if (pv) pv->RPC("ClientAvatarActive", engine::RpcTarget::All, {b});
}

// Chooses the call by the local player's role, and goes to both headsets. Use it on the local
// player's own rig: through the opponent's view the sender would not be the owner, and FromOwner
// would refuse it.
void Player_Ctrl_Mul::OwnAvatarActive_Func(bool b) {
  auto* gm = GameManager_Mul::instance().get();
  if (gm && gm->IsMaster()) MasterAvatarActive_Func(b);
  else ClientAvatarActive_Func(b);
}

}  // namespace game

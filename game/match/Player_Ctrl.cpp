/*
 * Each frame moves the view, grows the draw, updates the dark overlay and only then reads the
 * button, so one draw passes through flags shared by these steps. Press sets isTrigger and, when
 * an arrow can be taken, isHold; with both set, Draw raises currentForce through OnCharge, and the
 * overlay steps react to that force. Release either hands the aim point and force to GameManager
 * or puts the archer back to idle. After a shot, isFire and isPlayGame keep further presses out
 * until the match clears them, while StopPlayer re-arms the archer on a timer.
 */
#include "game/match/Player_Ctrl.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/frontend/FirstRegistered.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/match/AimDrift.h"
#include "game/match/CPU_Ctrl.h"
#include "game/match/GameManager.h"
#include "game/match/ScopeCamCtrl.h"
#include "game/match/SetActiveAll.h"
#include "game/match/SoundManager.h"
#include "game/match/WorldUICtrl2.h"

namespace game {

// Built once, on the first call, on top of the base class's table. list_Vec is the one data field
// of this class not listed here.
const engine::FieldTable& Player_Ctrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("trans_Bow", &Player_Ctrl::trans_Bow)
                                              .Add("trans_Arrow", &Player_Ctrl::trans_Arrow)
                                              .Add("trans_Scope", &Player_Ctrl::trans_Scope)
                                              .Add("trans_BowCam", &Player_Ctrl::trans_BowCam)
                                              .Add("trans_Trajectory", &Player_Ctrl::trans_Trajectory)
                                              .Add("trans_Aim", &Player_Ctrl::trans_Aim)
                                              .Add("trans_RayPos", &Player_Ctrl::trans_RayPos)
                                              .Add("pos_Start", &Player_Ctrl::pos_Start)
                                              .Add("pos_End", &Player_Ctrl::pos_End)
                                              .Add("isToArrowMove", &Player_Ctrl::isToArrowMove)
                                              .Add("isCharge", &Player_Ctrl::isCharge)
                                              .Add("isTrigger", &Player_Ctrl::isTrigger)
                                              .Add("isHold", &Player_Ctrl::isHold)
                                              .Add("isStart", &Player_Ctrl::isStart)
                                              .Add("isPlayCatch", &Player_Ctrl::isPlayCatch)
                                              .Add("isFire", &Player_Ctrl::isFire)
                                              .Add("isMenu", &Player_Ctrl::isMenu)
                                              .Add("isOnFade", &Player_Ctrl::isOnFade)
                                              .Add("isOffFade", &Player_Ctrl::isOffFade)
                                              .Add("isOnceTwinkle", &Player_Ctrl::isOnceTwinkle)
                                              .Add("currentForce", &Player_Ctrl::currentForce)
                                              .Add("anim", &Player_Ctrl::anim)
                                              .Add("gaugeAnim", &Player_Ctrl::gaugeAnim)
                                              .Add("scopeCamCtrl", &Player_Ctrl::scopeCamCtrl)
                                              .Add("ballPool", &Player_Ctrl::ballPool)
                                              .Add("chargeForce", &Player_Ctrl::chargeForce)
                                              .Add("gaugeImage", &Player_Ctrl::gaugeImage)
                                              .Add("blackLabel", &Player_Ctrl::blackLabel)
                                              .Add("fadeGroup", &Player_Ctrl::fadeGroup)
                                              .Add("fadeColor", &Player_Ctrl::fadeColor)
                                              .Add("head", &Player_Ctrl::head)
                                              .Add("controllerObject", &Player_Ctrl::controllerObject);
  return table;
}

using engine::Vector3;

namespace {
// Where the view's travel down range stops; it is pos_End only for a rig that starts at the
// range's fixed start point.
constexpr Vector3 kTravelStop{-1.6f, 2.1f, 40.5f};

// The limit is on the squared distance, so points within 0.00001 units count as the same. A rig
// starting at (-1.6, 1.7, 0.5) gets pos_End (-1.6, 2.1, 40.5), which matches kTravelStop despite
// float rounding.
bool SamePoint(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
}  // namespace

engine::Handle<Player_Ctrl>& Player_Ctrl::instance() { return RegisteredInstance<Player_Ctrl>(); }

// StopPlayer names DelayStopPlayer by string in Invoke and CancelInvoke, so renaming the method
// means changing this entry and both strings together.
const engine::MethodTable& Player_Ctrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("DelayStopPlayer", &Player_Ctrl::DelayStopPlayer)
                                               .Add("UIOffCharge", &Player_Ctrl::UIOffCharge);
  return table;
}

// ---- creation and scene start -----------------------------------------------------------------

void Player_Ctrl::Awake() {
  // When registration is refused, nothing below runs, so this object builds no bow and moves no
  // overlay.
  if (!RegisterFirst(instance(), *this)) return;
  if (!head) head = transform().Find("Head");
  auto bowTemplate = world().resources().Load<engine::ObjectTemplate>("Prefab/Bows/BOW1");
  if (bowTemplate && trans_Bow) {
    engine::GameObject& bow = world().Instantiate(*bowTemplate, trans_Bow.get());
    // The Find paths below begin with "BOW/", so the new object needs this name before they run.
    bow.setName("BOW");
    trans_Aim = trans_Bow->Find("BOW/AimingPoint");
    // One transform serves as both scope and bow camera. It has to be found here because
    // ScopeCamCtrl::Start later takes it out of the bow's hierarchy, where this path would no
    // longer reach it.
    trans_Scope = trans_BowCam = trans_Bow->Find("BOW/AimingPoint/BowCam");
  }
  if (trans_Scope) scopeCamCtrl = trans_Scope->gameObject().GetComponent<ScopeCamCtrl>();
  if (scopeCamCtrl) scopeCamCtrl->scopeTrPickup = head;
  // The overlay rides on the head until LockOverlay moves it to the archer's own transform.
  if (fadeGroup && head) fadeGroup->transform().SetParent(head.get(), true);
  // GameManager has to be registered by now; otherwise the animator keeps the controller it
  // already has.
  if (anim && GameManager::instance()) anim->setRuntimeAnimatorController(GameManager::instance()->controller);
  if (controllerObject) trans_RayPos = controllerObject->Find("RayPoint");
  if (!trans_Scope || !trans_Aim) engine::Log::Error("Player_Ctrl: the bow \"Prefab/Bows/BOW1\" has no sight");
}

void Player_Ctrl::Start() {
  ChargeAudioStop();
  if (ballPool) {
    // This ball is the aim marker. It stays hidden until TargetRay first places it, and without it
    // Release never sends the view down range.
    engine::GameObject* ball = world().Instantiate("Prefab/RedBall", ballPool->position(), ballPool->rotation(),
                                                   ballPool.get());
    if (ball) {
      trans_Trajectory = &ball->transform();
      ball->SetActive(false);
    }
  }
  isToArrowMove = isCharge = isTrigger = isHold = isStart = isPlayCatch = isFire = isMenu = false;
  isOnFade = isOffFade = isOnceTwinkle = false;
  currentForce = 0;
  pos_Start = transform().position();
  // The view's goal lies 40 units down range and 0.4 higher than wherever the rig stands at scene
  // start.
  pos_End = pos_Start + Vector3(0, 0.4f, 40);
  SetGaugeFill();
}

// ---- the frame --------------------------------------------------------------------------------

void Player_Ctrl::Update() {
  // The order sets the timing: a press accepted by Button starts to draw on the next frame, and a
  // release uses the force Draw has just raised. Likewise, LockOverlay acts on the fade value that
  // FadeOverlay left a frame earlier.
  Travel();
  Draw();
  LockOverlay();
  FadeOverlay();
  Button();
}

void Player_Ctrl::Travel() {
  if (!isToArrowMove) return;
  // At 35 units a second the trip of about 40 units takes a little over 1.1 seconds. MoveTowards
  // does not overshoot, so the view settles exactly on pos_End.
  transform().setPosition(Vector3::MoveTowards(transform().position(), pos_End, 35.0f * time().deltaTime()));
  if (SamePoint(transform().position(), kTravelStop)) isToArrowMove = false;
}

void Player_Ctrl::Draw() {
  // isTrigger means the button is down and isHold that an arrow was taken; a press that got no
  // arrow sets only the first and builds no force.
  if (!isHold || !isTrigger) return;
  // The second catch sound plays once per draw, because isPlayCatch stays set until the button is
  // released or UIOffCharge runs.
  if (!isPlayCatch) {
    if (auto& gm = GameManager::instance(); gm && gm->audio_catch2) gm->audio_catch2->Play();
    isPlayCatch = true;
  }
  OnCharge();
}

void Player_Ctrl::LockOverlay() {
  // Past 0.7 the overlay is fixed in place for the rest of the draw. Setting isOnFade makes this
  // run once and also stops FadeOverlay from darkening further.
  if (fadeColor > 0.7f && !isOnFade) {
    if (fadeGroup) {
      engine::Transform& overlay = fadeGroup->transform();
      Vector3 e = overlay.eulerAngles();
      overlay.setRotation(engine::Quaternion::Euler(e.x, e.y, 0));
      overlay.SetParent(&transform(), true);  // stops following the head
    }
    // TargetRay also moves the aim marker and shows it, so the marker appears at this moment even
    // though the arrow is still held.
    if (trans_RayPos) trans_RayPos->LookAt(TargetRay());
    if (scopeCamCtrl && controllerObject) scopeCamCtrl->scopeTrPickup = controllerObject->Find("RayPoint/Point");
    isOnFade = true;
    fadeColor = 0.7f;
  } else if (fadeColor < 0) {
    // A release sets fadeColor to 0, not below it, so the overlay stays locked to the archer until
    // the next draw. There the low-force branch of FadeOverlay takes it under zero, and this
    // branch hangs it back on the head.
    if (scopeCamCtrl) scopeCamCtrl->scopeTrPickup = head;
    if (fadeGroup && head) {
      engine::Transform& overlay = fadeGroup->transform();
      overlay.SetParent(head.get(), true);
      overlay.setLocalRotation(engine::Quaternion::Euler(0, 180, 0));
      overlay.setLocalPosition({0, 0, 1});
    }
    fadeColor = 0;
    if (fadeGroup) fadeGroup->setAlpha(0);
    isOffFade = true;
  }
}

void Player_Ctrl::FadeOverlay() {
  // The step is a fixed amount per frame. With a fixed step of 0.02 it is 0.03, so the fade passes
  // 0.7 after about 24 frames, while the force climbs from 0.7 to roughly 0.94.
  float step = 1.5f * time().fixedDeltaTime();
  if (currentForce > 0.7f && currentForce < 1.0f && !isOnFade) {
    fadeColor += step;
    ApplyFade();
    // This narrow band hides the pointer and the other objects just as the fade begins, without
    // repeating it for the whole draw. ReleaseTail shows the turnOffObject list again.
    if (currentForce < 0.73f) {
      if (auto& gm = GameManager::instance()) {
        if (gm->vrHeadPointer) gm->vrHeadPointer->SetActive(false);
        ShowTurnOffObjects(false);
      }
    }
  } else if (currentForce > 0 && currentForce < 0.7f) {
    fadeColor -= step;
    ApplyFade();
  }
}

void Player_Ctrl::Button() {
  auto& gm = GameManager::instance();
  auto& ui = WorldUICtrl2::instance();
  if (!gm || !gm->isPlayGame) return;
  // While either panel is open, neither presses nor releases get through. UIOffCharge does the
  // cleanup for a draw that has to end without the button.
  if (ui && (ui->isExitUI || ui->isInviteUI)) return;
  auto& input = world().Service<engine::Input>();
  bool down = input.GetMouseButtonDown(0) || input.GetKeyDown(engine::KeyCode::Space);
  bool up = input.GetMouseButtonUp(0) || input.GetKeyUp(engine::KeyCode::Space);
  // isTrigger pairs the two events: a second press during a draw is ignored, and a release counts
  // only after an accepted press. Mouse and space are interchangeable.
  if (down && !isTrigger) {
    Press();
  } else if (up && isTrigger) {
    Release();
  }
}

void Player_Ctrl::Press() {
  auto& gm = GameManager::instance();
  auto& input = world().Service<engine::Input>();
  // gm is used unchecked here and in Release, because Button has already returned if there is no
  // manager. isFire blocks a new draw until ClearForNextArrow.
  if (isFire || gm->currentTime < 0.5f) return;
  // Presses at or beyond nine tenths of the screen height do not draw; on a screen 1080 high that
  // means y from 972.
  if (input.mousePosition().y >= 0.9f * static_cast<float>(input.screenHeight())) return;
  // Undoes the LookAt that LockOverlay applied during the previous draw.
  if (trans_RayPos) trans_RayPos->setLocalRotation(engine::Quaternion::identity());
  auto& ui = WorldUICtrl2::instance();
  if (ui) ui->CloseFirstUI();
  if (CPU_Ctrl* cpu = gm->Cpu()) cpu->isHold = true;
  if (anim) {
    // An "Idle" trigger still pending from the last release could otherwise pull the archer out of
    // the charge pose.
    anim->ResetTrigger("Idle");
    anim->SetTrigger("Charge");
  }
  // Set even when no arrow can be taken below, so that letting go still reaches Release and
  // returns the animation to idle.
  isTrigger = true;
  // The order matters: CatchingArrow is not called while play is off. ui->isSetStart comes last,
  // behind its own null test.
  if (isPlay() && gm->CatchingArrow() && ui && ui->isSetStart) {
    // The first arrow taken starts the match; isStart keeps later arrows from starting it again.
    if (!isStart) {
      isStart = true;
      gm->GameStart();
    }
    if (gm->audio_catch) gm->audio_catch->Play();
    isHold = true;
  }
}

void Player_Ctrl::Release() {
  auto& gm = GameManager::instance();
  // isHold and isOnceTwinkle are left alone here because the next test still needs them.
  isTrigger = isPlayCatch = isOffFade = isOnFade = false;
  // A shot needs a held arrow, more than one second on currentTime and a gauge that has filled
  // during this draw. Anything else puts the archer back to idle and reloads.
  if (isHold && gm->currentTime > 1.0f && isOnceTwinkle) {
    // The aim is taken first, and the call also puts the marker at that point, which the target
    // box test below relies on.
    Vector3 aim = TargetRay();
    SetActiveAll(gm->turnMy, false);
    // Button ignores input from here until isPlayGame is set again.
    gm->isPlayGame = false;
    // The force has to be passed on before ReleaseTail sets it to zero.
    if (trans_Arrow) gm->ShotArrow(*trans_Arrow, aim, currentForce, 0);
    if (auto& sounds = SoundManager::instance(); sounds && sounds->audio_Shot) sounds->audio_Shot->Play();
    if (anim) anim->SetTrigger("Shot");
    isFire = true;
    isHold = false;
    ChargeAudioStop();
    world().Service<engine::Vibration>().Vibrate();
    // A shot aimed at the face starts Travel and hides the archer's model; ReturnToStart undoes
    // both. The test uses the aimed point, not where the arrow lands.
    if (trans_Trajectory && InTargetBox(trans_Trajectory->position())) {
      isToArrowMove = true;
      if (anim) anim->gameObject().SetActive(false);
    }
  } else {
    if (anim) anim->SetTrigger("Idle");
    DelayStopPlayerMiss();
    gm->ReloadArrowSpawn();
  }
  ReleaseTail();
}

void Player_Ctrl::ReleaseTail() {
  // Both values must be zero before ApplyFade, which turns them into the overlay's and the labels'
  // opacity.
  currentForce = 0;
  fadeColor = 0;
  ApplyFade();
  SetGaugeFill();
  ShowTurnOffObjects(true);
}

// ---- drawing and aiming -----------------------------------------------------------------------

void Player_Ctrl::OnCharge() {
  // With a fixed step of 0.02 the force gains 0.01 a frame and reaches its cap of 1 after about
  // 100 frames.
  currentForce = std::min(1.0f, currentForce + 0.5f * time().fixedDeltaTime());
  if (auto& sounds = SoundManager::instance(); sounds && sounds->audio_Charge) {
    // Silent below 0.7, then it comes in at 0.65 and rises to 0.8 at full force, while the pitch
    // runs from 1.0 to 1.3.
    sounds->audio_Charge->setVolume(currentForce < 0.7f ? 0.0f : currentForce * 0.5f + 0.3f);
    sounds->audio_Charge->setPitch(currentForce * 0.3f + 1.0f);
  }
  SetGaugeFill();
  // Full draw is judged by chargeForce's local z, not by currentForce. The flag limits the twinkle
  // to one per draw and is what allows Release to shoot.
  if (chargeForce && chargeForce->localPosition().z > 0.99f && !isOnceTwinkle) {
    if (gaugeAnim) gaugeAnim->SetTrigger("Twinkle");
    isOnceTwinkle = true;
  }
  AimDrift::Follow(*this, world().Service<engine::Input>().mousePosition());
}

Vector3 Player_Ctrl::TargetRay() {
  Vector3 point = TargetRayPoint();
  if (trans_Trajectory) {
    // The marker moves even when the ray hits nothing, so it stands at the fallback point then.
    trans_Trajectory->setPosition(point);
    trans_Trajectory->gameObject().SetActive(true);
  }
  return point;
}

Vector3 Player_Ctrl::TargetRayPoint() {
  auto& gm = GameManager::instance();
  Vector3 origin = trans_Scope ? trans_Scope->position() : transform().position();
  Vector3 forward = trans_Scope ? trans_Scope->forward() : transform().forward();
  float force = gm ? gm->windForce : 0, c = gm ? gm->windCos : 0, s = gm ? gm->windSin : 0;
  // Wind bends the ray along the archer's own up and right axes. A force of 5 with windCos 1 and
  // windSin 0 adds 0.01 upward, roughly half a unit at 50 units. Normalizing keeps the ray's reach
  // at 100 units.
  Vector3 dir = (forward + transform().up() * (c * force * 0.002f) + transform().right() * (s * force * -0.002f)).normalized();
  // The mask is inverted: the ray passes through the four named layers and can hit all others.
  int mask = ~engine::LayerMask::GetMask(world(), {"Arrow", "Trigger", "UI", "Camera"});
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(world(), origin, dir, hit, 100.0f, mask)) return hit.point;
  // Nothing within reach: straight ahead of the sight, as if there were no wind.
  return trans_Aim ? trans_Aim->position() + trans_Aim->forward() * 50.0f : origin + forward * 50.0f;
}

Vector3 Player_Ctrl::GetHandPos() const { return trans_Arrow ? trans_Arrow->position() : transform().position(); }

void Player_Ctrl::ChargeAudioStop() {
  if (auto& sounds = SoundManager::instance(); sounds && sounds->audio_Charge) {
    // The source is muted, not stopped, since OnCharge changes only volume and pitch and does not
    // start it again.
    sounds->audio_Charge->setVolume(0);
    sounds->audio_Charge->setPitch(1);
  }
}

// ---- stopping and re-arming -------------------------------------------------------------------

void Player_Ctrl::StopPlayer() {
  SetPlay(false);
  // Dropping a pending call first means a repeated stop restarts the four seconds instead of
  // re-arming early.
  CancelInvoke("DelayStopPlayer");
  Invoke("DelayStopPlayer", 4.0f);
}

// Runs when StopPlayer's wait ends: clears the draw, lets go of the arrow and turns play back on
// so that Press can take another.
void Player_Ctrl::DelayStopPlayer() {
  OffCharge();
  ChargeAudioStop();
  currentForce = 0;
  isHold = false;
  SetPlay(true);
  if (auto& gm = GameManager::instance())
    if (CPU_Ctrl* cpu = gm->Cpu()) cpu->isHold = true;
  SetGaugeFill();
}

// The immediate reset for a draw that ended without a shot. Unlike DelayStopPlayer it leaves the
// play flag and isHold as they are.
void Player_Ctrl::DelayStopPlayerMiss() {
  OffCharge();
  ChargeAudioStop();
  currentForce = 0;
  SetGaugeFill();
}

void Player_Ctrl::OffCharge() {
  currentForce = 0;
  SetGaugeFill();
  if (gaugeAnim) gaugeAnim->SetTrigger("TwinkleNon");
  // The next arrow has to fill the gauge again before it can be shot.
  isOnceTwinkle = false;
  list_Vec.clear();
  AimDrift::Straighten(*this);
}

// Follows the same steps as a release without a shot, whatever the button is doing.
void Player_Ctrl::UIOffCharge() {
  isTrigger = isPlayCatch = isOffFade = isOnFade = false;
  if (anim) anim->SetTrigger("Idle");
  DelayStopPlayerMiss();
  if (auto& gm = GameManager::instance()) gm->ReloadArrowSpawn();
  ReleaseTail();
}

void Player_Ctrl::ResetDrawState() {
  if (anim) anim->SetTrigger("Idle");
  currentForce = 0;
  // Lets the next draw fade and lock the overlay again; fadeColor and the overlay's own opacity
  // are not touched here.
  isOnFade = false;
  for (auto& label : blackLabel)
    if (label) label->setColor(engine::Color(0, 0, 0, 0));
}

void Player_Ctrl::ClearForNextArrow() {
  currentForce = 0;
  // Lifts the block that the last shot put on Press.
  isFire = false;
  if (fadeGroup) fadeGroup->setAlpha(0);
  for (auto& label : blackLabel)
    if (label) label->setColor(engine::Color(0, 0, 0, currentForce * 0.99f));
}

void Player_Ctrl::ReturnToStart() {
  transform().setPosition(pos_Start);
  // Without this Travel would carry the view down range again on the next frame.
  isToArrowMove = false;
  if (anim) anim->gameObject().SetActive(true);
}

// ---- small helpers ----------------------------------------------------------------------------

void Player_Ctrl::ApplyFade() {
  // The overlay follows fadeColor but the labels follow the force: at 0.8 their alpha is 0.776.
  if (fadeGroup) fadeGroup->setAlpha(fadeColor);
  for (auto& label : blackLabel)
    if (label) label->setColor(engine::Color(0, 0, 0, currentForce * 0.97f));
}

void Player_Ctrl::SetGaugeFill() {
  // The fill mirrors chargeForce's position, so zeroing currentForce does not by itself empty the
  // gauge.
  if (gaugeImage && chargeForce) gaugeImage->setFillAmount(chargeForce->localPosition().z);
}

void Player_Ctrl::ShowTurnOffObjects(bool shown) {
  if (auto& gm = GameManager::instance()) SetActiveAll(gm->turnOffObject, shown);
}

}  // namespace game

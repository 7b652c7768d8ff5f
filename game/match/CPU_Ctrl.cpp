/*
 * Plays the computer's turns in one endless routine. Start hangs the aiming ball on the target and
 * launches LoopAni, which waits for ReadyToDraw, draws the bow and picks an aim point, waits for
 * the manager's isHitTarget, then switches the view and shoots. StartChargeForce runs beside it
 * and shares chargeForce with it.
 */
#include "game/match/CPU_Ctrl.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/frontend/FirstRegistered.h"
#include "engine/core/Random.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/SetActiveAll.h"
#include "game/match/SoundManager.h"

namespace game {

const engine::FieldTable& CPU_Ctrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("trans_Trajectory", &CPU_Ctrl::trans_Trajectory)
                                              .Add("chargeForce", &CPU_Ctrl::chargeForce)
                                              .Add("isChargingState", &CPU_Ctrl::isChargingState)
                                              .Add("isHold", &CPU_Ctrl::isHold)
                                              .Add("trans_Target", &CPU_Ctrl::trans_Target)
                                              .Add("trans_Bow", &CPU_Ctrl::trans_Bow)
                                              .Add("anim_CPU", &CPU_Ctrl::anim_CPU)
                                              .Add("anim_Bow", &CPU_Ctrl::anim_Bow)
                                              .Add("arrow", &CPU_Ctrl::arrow);
  return table;
}

namespace {
// Where the player's view goes to watch the computer shoot.
constexpr engine::Vector3 kWatchingPosition{2.5f, 2.1f, -3.4f};
}  // namespace

engine::Handle<CPU_Ctrl>& CPU_Ctrl::instance() { return RegisteredInstance<CPU_Ctrl>(); }

void CPU_Ctrl::Awake() {
  // A later duplicate fails to register, so registered_ stays false and Start does nothing for it.
  if (!RegisterFirst(instance(), *this)) return;
  registered_ = true;
}

void CPU_Ctrl::Start() {
  if (!registered_) return;
  if (trans_Target) {
    engine::GameObject* ball = world().Instantiate("Prefab/RedBall", trans_Target->position(),
                                                   trans_Target->rotation(), trans_Target.get());
    if (ball) {
      ball->transform().setLocalPosition(engine::Vector3::zero());
      trans_Trajectory = &ball->transform();
    }
  }
  chargeForce = 0;
  isChargingState = false;
  isHold = false;
  StartCoroutine("LoopAni", LoopAni());
}

void CPU_Ctrl::ResetTrajectory() {
  if (!trans_Trajectory) return;
  auto& data = GameDataCtrl::instance();
  // At level 2 this is 0.24 − 0.08 = 0.16, so x and y each fall between −0.16 and 0.16; without a
  // GameDataCtrl the half width is 0.16 too.
  float s = AimHalfWidth(static_cast<bool>(data), data ? data->GetLevel() : 0);
  auto& random = world().Service<engine::Random>();
  float x = random.Range(-s, s);
  float y = random.Range(-s, s);
  trans_Trajectory->setLocalPosition({x, y, 0});
}

// Start clears this archer's own isHold and Shoot sets it, so the first draw waits until the flag
// is raised from outside.
bool CPU_Ctrl::ReadyToDraw() const {
  auto& gm = GameManager::instance();
  auto& player = Player_Ctrl::instance();
  return gm && gm->isStart && player && player->isHold && isHold;
}

engine::Routine CPU_Ctrl::LoopAni() {
  for (;;) {
    while (!ReadyToDraw()) co_await engine::Wait(0.6f);
    if (anim_CPU) anim_CPU->SetTrigger("Charge");
    StartCoroutine("StartChargeForce", StartChargeForce());
    ResetTrajectory();
    co_await engine::Until([] {
      auto& gm = GameManager::instance();
      return gm && gm->isHitTarget;
    });
    co_await engine::Wait(2.0f);
    TurnSwitch();
    co_await engine::Wait(0.8f);
    Shoot();
    co_await engine::Wait(3.0f);
    // Back to zero for the next turn: left at 1 or more, the loop in StartChargeForce would end at
    // once.
    chargeForce = 0;
    if (arrow) arrow->SetActive(true);
    if (auto& gm = GameManager::instance()) SetActiveAll(gm->turnCPU, false);
  }
}

// A full draw takes 1 / 0.32, about 3.1 s, and the last step may pass 1 slightly. The value feeds
// the bow's animation; Shoot passes a fixed force of 1.
engine::Routine CPU_Ctrl::StartChargeForce() {
  while (chargeForce < 1.0f) {
    chargeForce += time().deltaTime() * 0.32f;
    if (anim_Bow) anim_Bow->SetFloat("Force", chargeForce);
    co_await engine::NextFrame();
  }
}

void CPU_Ctrl::TurnSwitch() {
  auto& player = Player_Ctrl::instance();
  if (player) {
    if (player->anim) player->anim->gameObject().SetActive(false);
    player->transform().setPosition(kWatchingPosition);
  }
  if (auto& gm = GameManager::instance()) {
    SetActiveAll(gm->turnMy, false);
    SetActiveAll(gm->turnCPU, true);
  }
  isChargingState = true;
}

void CPU_Ctrl::Shoot() {
  if (arrow) arrow->SetActive(false);
  if (anim_CPU) anim_CPU->SetTrigger("Shot");
  if (anim_Bow) anim_Bow->SetFloat("Force", 0);
  if (auto& sounds = SoundManager::instance(); sounds && sounds->audio_Shot) sounds->audio_Shot->Play();
  isChargingState = false;
  // The ball's world position carries the random offset chosen at the draw. Without a manager, bow
  // or ball no arrow is shot, yet isHold is still set.
  if (auto& gm = GameManager::instance(); gm && trans_Bow && trans_Trajectory)
    gm->ShotArrow(*trans_Bow, trans_Trajectory->position(), 1.0f, 1);
  isHold = true;
}

}  // namespace game

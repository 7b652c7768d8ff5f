/*
 * Flies one arrow from launch to removal and ends the turn when the flight is over. SetPlay stores
 * the launch values and sets isPlay; while that flag holds, FixedUpdate moves the arrow along its
 * curve, and a collision, a trigger exit or the time limit can end the flight. Gravity stays off
 * from launch and comes back on in SetStop. The turn itself is ended through GameManager_Mul,
 * whose shot clock is set to 0. Awake has to find the rigid body before SetPlay runs.
 */
#include "game/online_match/Arrow_Ctrl_Mul.h"

#include <algorithm>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "game/match/ArrowCtrl.h"
#include "game/match/FlightCurve.h"
#include "game/online_match/EffectManager_Mul.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/Target_Ctrl_Mul.h"

namespace game {

const engine::FieldTable& Arrow_Ctrl_Mul::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("g", &Arrow_Ctrl_Mul::g)
      .Add("drag", &Arrow_Ctrl_Mul::drag)
      .Add("particle_Shot", &Arrow_Ctrl_Mul::particle_Shot)
      .Add("trail_Arrow", &Arrow_Ctrl_Mul::trail_Arrow);
  return table;
}

using engine::Vector3;

// Invoke and IsInvoking name the method by string, so the name here must match the ones they use.
const engine::MethodTable& Arrow_Ctrl_Mul::Methods() {
  static const engine::MethodTable table = engine::MethodTable().Add("DisableScript", &Arrow_Ctrl_Mul::DisableScript);
  return table;
}

void Arrow_Ctrl_Mul::Awake() {
  coll = GetComponent<engine::Collider>();
  rigid = GetComponent<engine::Rigidbody>();
}

void Arrow_Ctrl_Mul::SetPlay(bool m_IsMine, Vector3 m_veloc, engine::Vector2 m_wind, Vector3 m_hitPoint) {
  isPlay = true;
  IsMine = m_IsMine;
  rigid->setVelocity(Vector3::zero());
  rigid->setUseGravity(false);
  wind = m_wind;
  startVeloc = m_veloc;
  hitPoint = m_hitPoint;
  startPos = savePos = transform().position();
  // FixedUpdate compares time with the flight limit, so a relaunched arrow must start again from
  // zero.
  time = 0;
  rigid->Sleep();
  rigid->setConstraints(engine::RigidbodyConstraints::None);
  if (particle_Shot) particle_Shot->SetActive(true);
}

void Arrow_Ctrl_Mul::FixedUpdate() {
  if (!isPlay) return;
  FlightCurve::StepAlong(*this, Component::time().fixedDeltaTime());
  if (time > ArrowCtrl::kMaxFlightSeconds) GiveUpFlight();
}

// The master's clock stands still while player 1's arrow flies, so an arrow that a lifting wind
// keeps in the air would hold the match for ever; after the single-play limit it stops the turn.
void Arrow_Ctrl_Mul::GiveUpFlight() {
  engine::Log::Infof("Online arrow still in flight after {} s; the turn ends", ArrowCtrl::kMaxFlightSeconds);
  SetStop();
  EndTurn();
}

void Arrow_Ctrl_Mul::SetStop() {
  isPlay = false;
  rigid->setUseGravity(true);
  // Keeps 30% of the flight velocity, so a speed of 40 becomes 12, and gravity drops the arrow
  // from there.
  rigid->setVelocity(currentVeloc * 0.3f);
}

void Arrow_Ctrl_Mul::SetAllStop() {
  isPlay = false;
  rigid->setUseGravity(false);
  rigid->setVelocity(Vector3::zero());
  rigid->setConstraints(engine::RigidbodyConstraints::FreezeAll);
  if (coll) coll->SetEnabled(false);
}

void Arrow_Ctrl_Mul::DisableScript() { world().Destroy(gameObject()); }

engine::Routine Arrow_Ctrl_Mul::noTrail() {
  co_await engine::Wait(0.5f);
  if (trail_Arrow) trail_Arrow->SetEnabled(false);
}

bool Arrow_Ctrl_Mul::IsOwnTarget(const engine::GameObject& other) const {
  const auto* gm = GameManager_Mul::instance().get();
  // Player 1's own target is tagged "Target" and player 2's "Target2"; without a manager the test
  // falls to "Target2".
  return other.CompareTag(gm && gm->IsMaster() ? "Target" : "Target2");
}

void Arrow_Ctrl_Mul::HitOwnTarget(engine::GameObject& other) {
  Target_Ctrl_Mul* target = other.GetComponentInParent<Target_Ctrl_Mul>();
  if (target) {
    // The target gets the hit point fixed at launch, not the contact point of this collision, and
    // gets it before EndTurn stops the clock.
    target->HitTarget(IsMine, hitPoint, false);
    target->HitSound();
  }
  SetAllStop();
  if (auto* effect = EffectManager_Mul::Instance().get()) effect->HitEffect(hitPoint);
}

void Arrow_Ctrl_Mul::EndTurn() {
  // The arrow stays for 2.5 s, long enough for noTrail to hide the trail after 0.5 s.
  Invoke("DisableScript", 2.5f);
  StartCoroutine(noTrail());
  if (particle_Shot) particle_Shot->SetActive(false);
  if (auto* gm = GameManager_Mul::instance().get()) gm->TimeReset_Func(0);
}

void Arrow_Ctrl_Mul::OnCollisionEnter(const engine::Collision& collision) {
  if (!isPlay || !collision.gameObject) return;
  engine::GameObject& other = *collision.gameObject;
  if (other.CompareTag("Map") || other.CompareTag("Ground"))
    SetStop();
  else if (IsOwnTarget(other))
    HitOwnTarget(other);
  // A pending removal means the turn was already ended, so a second contact in those 2.5 s does
  // not end it again.
  if (!IsInvoking("DisableScript")) EndTurn();
}

void Arrow_Ctrl_Mul::OnTriggerExit(engine::Collider& other) {
  if (!isPlay || !other.gameObject().CompareTag("OutSide")) return;
  isPlay = false;
  if (auto* gm = GameManager_Mul::instance().get()) gm->TimeReset_Func(0);
  world().Destroy(gameObject());
}

}  // namespace game

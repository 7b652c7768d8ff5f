#include "game/match/ArrowCtrl.h"

#include <algorithm>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "game/match/FlightCurve.h"
#include "game/match/GameManager.h"

namespace game {

using engine::Vector3;

const engine::FieldTable& ArrowCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("particle_Shot", &ArrowCtrl::particle_Shot)
                                              .Add("trail_Arrow", &ArrowCtrl::trail_Arrow);
  return table;
}

const engine::MethodTable& ArrowCtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods()).Add("DisableScript", &ArrowCtrl::DisableScript);
  return table;
}

void ArrowCtrl::Awake() {
  coll = GetComponent<engine::Collider>();
  rigid = GetComponent<engine::Rigidbody>();
}

Vector3 ArrowCtrl::PositionAt(float tau) const {
  return FlightCurve::Position(startPos, startVeloc, wind, g, drag, tau);
}

void ArrowCtrl::FixedUpdate() {
  if (!isPlay) return;
  FlightCurve::StepAlong(*this, Component::time().fixedDeltaTime());
  if (time > kMaxFlightSeconds) GiveUpFlight();
}

// A wind whose lift cancels gravity can hold an arrow in the air for ever, and its end would
// never close. No real flight comes near this limit: the farthest corner of the range at the
// weakest draw is under 30 s away.
void ArrowCtrl::GiveUpFlight() {
  engine::Log::Infof("Arrow of shooter {} still in flight after {} s; it counts as a miss", playerNum,
                     kMaxFlightSeconds);
  isPlay = false;
  SetStop();
  auto& manager = GameManager::instance();
  manager->FailTarget(playerNum, transform().position());
  manager->HitAnyTarget(playerNum);
  Resolve();
}

void ArrowCtrl::SetPlay(int m_playerNum, Vector3 m_veloc, engine::Vector2 m_wind, Vector3 m_hitPoint) {
  playerNum = m_playerNum;
  rigid->setVelocity(Vector3::zero());
  rigid->setUseGravity(false);
  isPlay = true;
  wind = m_wind;
  startVeloc = m_veloc;
  startPos = savePos = transform().position();
  hitPoint = m_hitPoint;
  time = 0;
  rigid->Sleep();
  rigid->setConstraints(engine::RigidbodyConstraints::None);
  if (particle_Shot) particle_Shot->SetActive(true);
}

void ArrowCtrl::SetStop() {
  // Handed to ordinary physics, a little of its speed kept, so it tumbles off what it struck.
  rigid->setUseGravity(true);
  rigid->setVelocity(currentVeloc * 0.3f);
}

void ArrowCtrl::SetAllStop() {
  rigid->setUseGravity(false);
  rigid->setVelocity(Vector3::zero());
  rigid->setConstraints(engine::RigidbodyConstraints::FreezeAll);
}

void ArrowCtrl::DisableScript() { world().Destroy(gameObject()); }

engine::Routine ArrowCtrl::noTrail() {
  co_await engine::Wait(2.0f);
  if (trail_Arrow) trail_Arrow->SetEnabled(false);
}

// The tail every resolution shares: the effect goes, the arrow is removed 2.5 s later and its trail
// stops after 2.
void ArrowCtrl::Resolve() {
  if (particle_Shot) particle_Shot->SetActive(false);
  Invoke("DisableScript", 2.5f);
  StartCoroutine(noTrail());
}

void ArrowCtrl::OnCollisionEnter(const engine::Collision& collision) {
  if (!isPlay || !collision.gameObject) return;
  engine::GameObject& other = *collision.gameObject;
  auto& manager = GameManager::instance();
  if (other.CompareTag("Map")) {
    isPlay = false;
    SetStop();
    manager->FailTarget(playerNum, collision.GetContact(0).point);
    manager->HitAnyTarget(playerNum);
    Resolve();
    gameObject().SetActive(false);
  } else if (other.CompareTag("Ground")) {
    isPlay = false;
    SetAllStop();
    Vector3 contact = collision.GetContact(0).point;
    transform().setPosition(contact - transform().forward() * 1.1f);
    manager->FailTarget(playerNum, contact);
    manager->HitAnyTarget(playerNum);
    Resolve();
    gameObject().SetActive(false);
  } else if (other.CompareTag("Target")) {
    bool own = (other.name() == "Target001" && playerNum == 0) || (other.name() == "Target002" && playerNum == 1);
    if (!own) return;  // the other shooter's face: fly on
    manager->PlayHitSound();
    isPlay = false;
    SetAllStop();
    // Stuck in the face at the scored point, whatever the collider touched.
    transform().setPosition(hitPoint - transform().forward() * 0.7f);
    manager->HitTarget(playerNum, hitPoint);
    Resolve();
  }
}

void ArrowCtrl::OnTriggerExit(engine::Collider& other) {
  if (!isPlay || !other.gameObject().CompareTag("OutSide")) return;
  isPlay = false;
  auto& manager = GameManager::instance();
  manager->FailTarget(playerNum, hitPoint);
  if (particle_Shot) particle_Shot->SetActive(false);
  Invoke("DisableScript", 2.5f);
  manager->HitAnyTarget(playerNum);
  StartCoroutine(noTrail());
}

}  // namespace game

/*
 * Keeps the wind of an online match and feeds it to the displays, the wind effect and the launch
 * calculation. ResetWind_Func draws a new wind and ChangeWind_Func lets it drift; both finish in
 * ResetWind, which applies it and stores the cosine and sine that GetVelocityAtoB uses. Streamed
 * values first land in the curr fields, and Update copies them over on a headset that is not the
 * master.
 */
#include "game/match/WindManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/net/NetworkSession.h"
#include "game/match/ApplyWind.h"
#include "game/match/FlightCurve.h"
#include "game/match/WindDisplayCtrl.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/Time_Ctrl_Mul.h"
#include "game/online_match/WindDP_Ctrl_Mul.h"

namespace game {

const engine::FieldTable& WindManager::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("pv", &WindManager::pv)
      .Add("gameManager_Mul", &WindManager::gameManager_Mul)
      .Add("gravity", &WindManager::gravity)
      .Add("drag", &WindManager::drag)
      .Add("windAnim", &WindManager::windAnim)
      .Add("windDisplayCtrl", &WindManager::windDisplayCtrl)
      .Add("timeDisplays", &WindManager::timeDisplays);
  return table;
}

const engine::MethodTable& WindManager::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods()).Add("ResetWind", &WindManager::ResetWind);
  return table;
}

void WindManager::Awake() {
  Singleton<WindManager>::Awake();
  if (!pv) pv = GetComponent<engine::NetworkView>();
  // The master's wind and clock reach the other headset only through this view's stream.
  if (pv && !pv->observed) pv->observed = this;
  if (!gameManager_Mul) gameManager_Mul = GameManager_Mul::instance();
}

bool WindManager::IsRoomMaster() const { return world().Service<engine::NetworkSession>().isMasterClient(); }

void WindManager::ResetWind_Func() {
  auto& random = world().Service<engine::Random>();
  // A draw of 37 becomes 3.7. New wind stays at or below 5.0, which leaves the drift some room
  // under kMaxForce.
  windForce = static_cast<float>(random.Range(0, 50)) * 0.1f;
  windDir = random.Range(0.0f, 360.0f);
  ResetWind();
}

void WindManager::ChangeWind_Func() {
  auto& random = world().Service<engine::Random>();
  changeCount += 1;
  // The first call makes the count 1 and picks a target at once. The count then runs to 121, which
  // also leaves 1, so a new target comes every 120 calls.
  if (changeCount % 120 == 1) {
    targetWindForce = windForce + random.Range(-1.0f, 1.0f);
    targetWindDir = windDir + random.Range(-40.0f, 40.0f);
    changeCount = 1;
  }
  // In 120 calls the force moves by at most 0.12 and the direction by 12 degrees, so a distant
  // target is replaced before it is reached.
  windForce = engine::Mathf::MoveTowards(windForce, targetWindForce, 0.001f);
  windDir = engine::Mathf::MoveTowards(windDir, targetWindDir, 0.1f);
  // The target itself may lie out of range: 0.2 with a draw of -1 aims at -0.8, and this stops the
  // force at 0.
  windForce = std::clamp(windForce, 0.0f, kMaxForce);
  ResetWind();
}

void WindManager::ResetWind() {
  // The online range's wind effect takes the force only while it is shown.
  engine::Animator* effect = windAnim && windAnim->gameObject().activeInHierarchy() ? windAnim.get() : nullptr;
  auto [c, s] = ApplyWind(windDir, windForce, windDisplayCtrl, effect);
  windCos = c;
  windSin = s;
}

void WindManager::Update() {
  auto* gm = gameManager_Mul.get();
  // The master must not go on from here, or the curr fields would overwrite the wind it drew
  // itself.
  if (IsRoomMaster() || !gm || !gm->isGameStart) return;
  windDir = currDir;
  windForce = currForce;
  if (!gm->isSetStart) return;
  gm->time = currTime;
  for (auto& display : timeDisplays)
    if (display) display->ShowTime(gm->time);
}

engine::Vector3 WindManager::GetVelocityAtoB(engine::Vector3 A, engine::Vector3 B, float t) const {
  return FlightCurve::LaunchVelocity(A, B, t, gravity, drag, {windForce * windSin, windForce * windCos});
}

void WindManager::OnSerializeView(engine::ViewStream& stream) {
  if (stream.isWriting()) {
    stream.SendNext(windDir);
    stream.SendNext(windForce);
    // Sends 0 when there is no game manager, so the stream still carries three values, as the
    // reads below expect in this same order.
    stream.SendNext(gameManager_Mul ? gameManager_Mul->time : 0.0f);
    return;
  }
  currDir = stream.ReceiveNextFloat();
  currForce = stream.ReceiveNextFloat();
  currTime = stream.ReceiveNextFloat();
  if (isWindStart && pv) pv->RPC("ResetWind", engine::RpcTarget::All);
}

}  // namespace game

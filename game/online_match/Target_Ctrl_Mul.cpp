/*
 * Measures how far a hit lies from the target's centre and turns that into a ring score. Start
 * takes the ring radii from marker objects, so it has to run before the first hit is scored.
 * HitTarget stores score and goDistance on whichever headset calls it, but leaves a visible mark
 * only on the shooter's.
 */
#include "game/online_match/Target_Ctrl_Mul.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkSession.h"
#include "engine/render/SpriteRenderer.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/SoundManager_Mul.h"

namespace game {

const engine::FieldTable& Target_Ctrl_Mul::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("isMaster", &Target_Ctrl_Mul::isMaster)
      .Add("pointGO", &Target_Ctrl_Mul::pointGO)
      .Add("shotPointCircle", &Target_Ctrl_Mul::shotPointCircle)
      .Add("pv", &Target_Ctrl_Mul::pv);
  return table;
}

const engine::MethodTable& Target_Ctrl_Mul::Methods() {
  static const engine::MethodTable table = engine::MethodTable().Add("HitSound", &Target_Ctrl_Mul::HitSound);
  return table;
}

void Target_Ctrl_Mul::Awake() {
  if (!pv) pv = GetComponent<engine::NetworkView>();
}

// The radii are distances from this transform to the markers, so moving a marker changes the
// scoring. A missing marker gets radius 0.
void Target_Ctrl_Mul::Start() {
  score = 0;
  const engine::Vector3 centre = transform().position();
  for (size_t i = 0; i < pointGO.size(); ++i)
    pointDistance[i] = pointGO[i] ? engine::Vector3::Distance(centre, pointGO[i]->position()) : 0;
}

// Searches from ring 10 outward, so the first match is the highest score. With radii of 0.1 for
// ring 10 and 0.2 for ring 9, a hit at 0.15 scores 9 and one at exactly 0.1 scores 10. Beyond ring
// 1 the score is 0.
int Target_Ctrl_Mul::RingAt(float distance) const {
  for (int ring = kRings - 1; ring >= 1; --ring)
    if (distance <= pointDistance[static_cast<size_t>(ring)]) return ring;
  return 0;
}

bool Target_Ctrl_Mul::BelongsToShooter() const {
  const auto* gm = GameManager_Mul::instance().get();
  // True when player 1 shoots and this is player 1's target, or when neither holds.
  return gm && (gm->whatPlayer == E_Player::player_1) == isMaster;
}

void Target_Ctrl_Mul::HitTarget(bool, engine::Vector3 hitPoint, bool) {
  goDistance = engine::Vector3::Distance(transform().position(), hitPoint);
  score = RingAt(goDistance);
  if (!BelongsToShooter()) return;
  if (shotPointCircle) {
    // Moved slightly along negative z so the circle does not lie in the same plane as the hit
    // point.
    shotPointCircle->transform().setPosition(hitPoint + engine::Vector3{0, 0, -0.005f});
    shotPointCircle->gameObject().SetActive(true);
  }
  // Reached on the shooter's headset only, so the session is asked for one mark per hit and not
  // one per headset.
  world().Service<engine::NetworkSession>().Instantiate("Prefab/ShotPointCircle", hitPoint,
                                                        engine::Quaternion::identity());
}

void Target_Ctrl_Mul::HitSound() {
  if (auto* sounds = SoundManager_Mul::Instance().get(); sounds && sounds->audio_Hit) sounds->audio_Hit->Play();
}

void Target_Ctrl_Mul::HitSound_Func() {
  if (pv) pv->RPC("HitSound", engine::RpcTarget::All);
}

}  // namespace game

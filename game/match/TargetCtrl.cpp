/*
 * Turns the place where an arrow hit into a ring score and shows the hit on the target. Start
 * measures the ring radii, ScoreFor looks a distance up in them, and HitTarget hands score, point
 * and distance to GameManager and places the visual marks. Start has to run before the first hit,
 * because the lookup depends on its radii.
 */
#include "game/match/TargetCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/GameManager.h"

namespace game {

const engine::FieldTable& TargetCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("pointDistance", &TargetCtrl::pointDistance)
                                              .Add("ownerNum", &TargetCtrl::ownerNum)
                                              .Add("XShape", &TargetCtrl::XShape)
                                              .Add("particle", &TargetCtrl::particle)
                                              .Add("pointGO", &TargetCtrl::pointGO)
                                              .Add("shotPointCircle", &TargetCtrl::shotPointCircle);
  return table;
}

void TargetCtrl::Start() {
  // The index is the ring number, and ring 0 is never looked up. A ring without a marker keeps
  // radius 0, which only an exact centre hit can match.
  pointDistance.assign(11, 0.0f);
  for (size_t j = 0; j < pointDistance.size(); ++j)
    if (pointGO[j]) pointDistance[j] = engine::Vector3::Distance(transform().position(), pointGO[j]->position());
  ownerNum = 0;
}

int TargetCtrl::ScoreFor(float d) const {
  // Searches from the innermost ring outwards, so the first match is the best score. With radii
  // 0.1 for ring 10 and 0.2 for ring 9, a distance of 0.15 gives 9; a distance equal to a radius
  // counts as inside.
  for (int j = 10; j >= 1; --j)
    if (static_cast<size_t>(j) < pointDistance.size() && d <= pointDistance[static_cast<size_t>(j)]) return j;
  return 0;
}

void TargetCtrl::HitTarget(int playerNum, engine::Vector3 hitPoint, bool /*isExtra*/) {
  if (particle) {
    particle->transform().setPosition(hitPoint);
    particle->SetActive(false);
    particle->SetActive(true);  // restarts the effect
  }
  float d = engine::Vector3::Distance(transform().position(), hitPoint);
  int score = ScoreFor(d);
  // A miss reports this fixed value in place of the measured distance.
  if (score == 0) d = kMissDistance;
  GameManager::instance()->SetScoreCount(playerNum, score, hitPoint, d);
  if (shotPointCircle) {
    shotPointCircle->transform().setPosition(hitPoint);
    shotPointCircle->SetEnabled(true);
  }
  if (XShape) world().Instantiate(*XShape, hitPoint + engine::Vector3(0, 0, 0.01f), engine::Quaternion::identity());
}

}  // namespace game

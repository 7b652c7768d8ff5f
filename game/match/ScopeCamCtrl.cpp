/*
 * Detaches the camera from its parent at start, then eases its rotation towards the pick-up's
 * pitch and yaw.
 */
#include "game/match/ScopeCamCtrl.h"

#include "engine/core/Transform.h"

namespace game {

const engine::FieldTable& ScopeCamCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("scopeTrPickup", &ScopeCamCtrl::scopeTrPickup);
  return table;
}

void ScopeCamCtrl::Start() { transform().SetParent(nullptr, true); }

void ScopeCamCtrl::Update() {
  if (!scopeTrPickup) return;
  engine::Vector3 e = scopeTrPickup->eulerAngles();
  tempQuternion = engine::Quaternion::Euler(e.x, e.y, 0);
  // At 0.02 seconds a frame, this closes one hundredth of the remaining turn.
  transform().setRotation(engine::Quaternion::Lerp(transform().rotation(), tempQuternion, 0.5f * time().deltaTime()));
}

}  // namespace game

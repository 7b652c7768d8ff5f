/*
 * Start records the local position and the rotation that Reset writes back, so Reset needs Start
 * to have run first; the position stays relative to the parent.
 */
#include "game/services/MoveCylinder.h"

#include "engine/core/Transform.h"

namespace game {

const engine::MethodTable& MoveCylinder::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods()).Add("Reset", &MoveCylinder::Reset);
  return table;
}

void MoveCylinder::Start() {
  startLocalPosition_ = transform().localPosition();
  startRotation_ = transform().rotation();
}

void MoveCylinder::Reset() {
  transform().setLocalPosition(startLocalPosition_);
  transform().setRotation(startRotation_);
}

}  // namespace game

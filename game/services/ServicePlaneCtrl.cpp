/*
 * Turns a state number into an animator trigger, using an animator set beforehand or the one Awake
 * finds on the same object.
 */
#include "game/services/ServicePlaneCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

const engine::MethodTable& ServicePlaneCtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods()).Add("SetState", &ServicePlaneCtrl::SetState);
  return table;
}

void ServicePlaneCtrl::Awake() {
  if (!anim) anim = GetComponent<engine::Animator>();
}

void ServicePlaneCtrl::SetState(int num) {
  static const char* const kTriggers[] = {"State00", "State01", "State02"};
  // Only 0 to 2 index the table; -1 or 3 is ignored.
  if (num < 0 || num > 2 || !anim) return;
  anim->SetTrigger(kTriggers[num]);
}

}  // namespace game

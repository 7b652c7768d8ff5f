/*
 * Awake caches the object's own transform; Update copies trans_Focus's pose onto it when set.
 */
#include "game/match/HandMove.h"

#include "engine/core/Transform.h"

namespace game {

void HandMove::Awake() { trans = &transform(); }

void HandMove::Update() {
  if (!trans_Focus || !trans) return;
  trans->SetPositionAndRotation(trans_Focus->position(), trans_Focus->rotation());
}

}  // namespace game

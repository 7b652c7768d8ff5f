/*
 * Copies the focus transform's world pose onto its own object each frame, and does nothing while
 * either handle is empty.
 */
#include "game/frontend/TestHandMove_Mul.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"

namespace game {

void TestHandMove_Mul::Awake() {
  trans = &transform();
  pv = GetComponent<engine::NetworkView>();
}

void TestHandMove_Mul::Update() {
  if (!trans_Focus || !trans) return;
  trans->SetPositionAndRotation(trans_Focus->position(), trans_Focus->rotation());
}

}  // namespace game

#include "game/frontend/DontDistroyCtrl.h"

namespace game {

void DontDistroyCtrl::Start() {
  // A copy that stepped aside is on its way out and must not be carried into the next scene.
  if (Instance().get() != this) return;
  world().DontDestroyOnLoad(gameObject());
}

}  // namespace game

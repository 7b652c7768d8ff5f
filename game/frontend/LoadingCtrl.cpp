/*
 * Registers LoadingLobby by name, so a button can call it; the call passes the destination to
 * LoadingSceneManager.
 */
#include "game/frontend/LoadingCtrl.h"

#include "game/frontend/LoadingSceneManager.h"

namespace game {

const engine::MethodTable& LoadingCtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods()).Add("LoadingLobby", &LoadingCtrl::LoadingLobby);
  return table;
}

void LoadingCtrl::LoadingLobby() { LoadingSceneManager::LoadScene("Lobby"); }

}  // namespace game

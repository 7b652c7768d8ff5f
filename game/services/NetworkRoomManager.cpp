/*
 * Adds the lobby menu's reactions to the shared room session. Room events are passed to
 * LobbyMainUIManager when one exists, while the connection label is overwritten as long as the
 * device reports no network.
 */
#include "game/services/NetworkRoomManager.h"

#include "engine/net/NetworkSession.h"
#include "engine/platform/Device.h"
#include "game/frontend/LobbyMainUIManager.h"

namespace game {

const engine::FieldTable& NetworkRoomManager::Fields() { return SharedFields(); }

const engine::MethodTable& NetworkRoomManager::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable(&SharedMethods()).Add("OnLoadScene", &NetworkRoomManager::OnLoadScene);
  return table;
}

void NetworkRoomManager::OnGUI() {
  if (world().Service<engine::Device>().internetReachability() == engine::NetworkReachability::NotReachable &&
      text_Connect)
    text_Connect->setText(kNoInternet);
}

// Callable by name; it stops this component's routines and loads nothing itself.
void NetworkRoomManager::OnLoadScene() { StopAllCoroutines(); }

void NetworkRoomManager::OnJoinedRoom() {
  if (LobbyMainUIManager* lobby = LobbyMainUIManager::Instance().get()) lobby->Call_JoinedFunc();
}

void NetworkRoomManager::OnPlayerEnteredRoom(const engine::NetworkPlayer&) {
  // Clients that are not the master ignore the arrival, so the menu's connected step starts on one
  // side only.
  if (!world().Service<engine::NetworkSession>().isMasterClient()) return;
  // Set before the menu is called, so code run by that call already sees the connection as
  // complete.
  isConnectComplete = true;
  if (LobbyMainUIManager* lobby = LobbyMainUIManager::Instance().get()) lobby->Call_ConnectedFunc();
}

}  // namespace game

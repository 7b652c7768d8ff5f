/*
 * Resets the lobby's shared state in Start, flips an exit flag on a mouse button and reacts to the
 * application being paused. The player names and pictures go into GameDataCtrl, and leaving the
 * multiplayer menu goes through LobbyMainUIManager; where either is absent, that step is skipped.
 */
#include "game/services/LobbyRoomManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkSession.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LobbyMainUIManager.h"

namespace game {

const engine::FieldTable& LobbyRoomManager::Fields() {
  static const engine::FieldTable table =
      engine::FieldTable(InheritedFields()).Add("isExitUI", &LobbyRoomManager::isExitUI);
  return table;
}

void LobbyRoomManager::Start() {
  isExitUI = false;
  world().time().setTimeScale(1);
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) {
    data->name_P1 = "Player1";
    data->name_P2 = "Player2";
    data->Sprite_P1 = data->sprite_default_P1;
    data->Sprite_P2 = data->sprite_default_P2;
  }
  world().time().setTargetFrameRate(kLobbyFrameRate);
}

void LobbyRoomManager::Update() {
  // Reacts to the release, so holding the button down flips the flag just once.
  if (world().Service<engine::Input>().GetMouseButtonUp(1)) isExitUI = !isExitUI;
}

// A headset put down in the multiplayer menu leaves the room; picking it up again reconnects nothing.
void LobbyRoomManager::OnApplicationPause(bool paused) {
  // The same call reports the resume with `paused` false, which is ignored here, as is a pause
  // without a connection.
  if (!paused || !world().Service<engine::NetworkSession>().isConnected()) return;
  LobbyMainUIManager* lobby = LobbyMainUIManager::Instance().get();
  if (!lobby) return;
  engine::Transform* multi = lobby->transform().Find("UI_Multi");
  // Being connected is not enough: the multiplayer menu must also be the one on display.
  if (multi && multi->gameObject().activeInHierarchy()) lobby->ClickAnimButton("ReturnMulti");
}

}  // namespace game

#pragma once
// The online session manager of the lobby menu: it connects when the menu asks, tells the menu
// when a room is joined and, on the room master, when the second player arrives; the menu then
// sends the names and starts the move into the match.
#include "engine/core/FieldTable.h"
#include "game/services/RoomSession.h"

namespace game {

class NetworkRoomManager : public RoomSession<NetworkRoomManager> {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  void OnGUI() override;

  void OnLoadScene();

  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const engine::NetworkPlayer& newPlayer) override;
};

}  // namespace game

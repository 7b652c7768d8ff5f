#pragma once
// A player of the current room and the room itself, as the client last heard from the service.
#include <string>
#include <vector>

#include "servers/room/Message.h"

namespace engine {

struct NetworkPlayer {
  int actorNumber = 0;
  std::string nickName;
  bool isLocal = false;
  bool isMasterClient = false;
};

struct NetworkRoom {
  std::string name;
  int masterActor = 0;
  room::RoomOptions options;
  std::vector<NetworkPlayer> players;

  int playerCount() const { return static_cast<int>(players.size()); }
  int maxPlayers() const { return options.maxPlayers; }
  bool isOpen() const { return options.isOpen; }
  bool isVisible() const { return options.isVisible; }
};

}  // namespace engine

#pragma once
// The current room as the client last heard of it from the service.
#include <string>
#include <vector>

#include "engine/net/NetworkPlayer.h"
#include "servers/room/Message.h"

namespace engine {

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

#pragma once
// A player of the current room, as the client last heard of it from the service.
#include <string>

namespace engine {

struct NetworkPlayer {
  int actorNumber = 0;
  std::string nickName;
  bool isLocal = false;
  bool isMasterClient = false;
};

}  // namespace engine

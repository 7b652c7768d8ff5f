#pragma once
// What a component answers of the multiplayer client's events. The session hands each event, at
// its one point of the frame, to every live component of the world that derives from this.
#include <string>

#include "engine/net/NetworkPlayer.h"

namespace engine {

class NetworkCallbacks {
 public:
  virtual ~NetworkCallbacks() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnJoinedLobby() {}
  virtual void OnJoinRandomFailed(short /*returnCode*/, const std::string& /*message*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnCreateRoomFailed(short /*returnCode*/, const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(short /*returnCode*/, const std::string& /*message*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const NetworkPlayer& /*newPlayer*/) {}
  virtual void OnPlayerLeftRoom(const NetworkPlayer& /*otherPlayer*/) {}
  virtual void OnMasterClientSwitched(const NetworkPlayer& /*newMaster*/) {}
  virtual void OnDisconnected(const std::string& /*cause*/) {}
};

}  // namespace engine

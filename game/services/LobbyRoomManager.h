#pragma once
// Readies the lobby scene (normal time, the default player names and pictures, the lobby's frame
// rate) and takes the player out of the multiplayer menu when the headset is put down.
#include "engine/core/FieldTable.h"
#include "game/frontend/Singleton.h"

namespace game {

class LobbyRoomManager : public Singleton<LobbyRoomManager> {
  ENGINE_FIELDS(Singleton<LobbyRoomManager>)
 public:
  static constexpr int kLobbyFrameRate = 45;

  bool isExitUI = false;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace game

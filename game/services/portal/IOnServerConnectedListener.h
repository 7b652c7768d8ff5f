#pragma once
// Hears the portal service connect and disconnect.
namespace game::OrvekMiravoGame {

class IOnServerConnectedListener {
 public:
  virtual ~IOnServerConnectedListener() = default;
  virtual void OnServerConnected() = 0;
  virtual void OnServerDisconnected() = 0;
};

}  // namespace game::OrvekMiravoGame

#pragma once
// A button binding that returns to the lobby through the loading scene.
#include "engine/core/Component.h"

namespace game {

class LoadingCtrl : public engine::Component {
  ENGINE_METHODS()

 public:
  void LoadingLobby();
};

}  // namespace game

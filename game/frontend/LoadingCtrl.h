#pragma once
// A button binding that returns to the lobby through the loading scene.
#include "engine/core/Component.h"

namespace game {

class LoadingCtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)

 public:
  void LoadingLobby();
};

}  // namespace game

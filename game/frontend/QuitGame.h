#pragma once
// Quits the application when the back key goes down, on every platform.
#include "engine/core/Component.h"

namespace game {

class QuitGame : public engine::Component {
 public:
  void Update() override;
};

}  // namespace game

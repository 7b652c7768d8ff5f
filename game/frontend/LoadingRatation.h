#pragma once
// The loading scene's spinner: a fixed turn each frame, so a slow frame turns it no further.
#include "engine/core/Component.h"

namespace game {

class LoadingRatation : public engine::Component {
 public:
  void Update() override;
};

}  // namespace game

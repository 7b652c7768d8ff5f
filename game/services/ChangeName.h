#pragma once
// Names a networked object after the actor who owns it, "ActorNumber 2".
#include "engine/core/Component.h"

namespace game {

class ChangeName : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game

#pragma once
// The receiver of the multiplayer client's callbacks (connected, joined a room, a player came or
// went). Every Singleton stands on it so that any of them can answer those callbacks once the
// online layer hands them out; until then it adds nothing to a component.
#include "engine/core/Component.h"

namespace game {

class ServiceCallbacks : public engine::Component {
 protected:
  ServiceCallbacks() = default;
};

}  // namespace game

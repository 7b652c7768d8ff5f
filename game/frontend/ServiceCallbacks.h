#pragma once
// The receiver of the multiplayer client's callbacks (connected, joined a room, a player came or
// went). Every Singleton stands on it, so any of them answers those callbacks by overriding them.
#include "engine/core/Component.h"
#include "engine/net/NetworkCallbacks.h"

namespace game {

class ServiceCallbacks : public engine::Component, public engine::NetworkCallbacks {
 protected:
  ServiceCallbacks() = default;
};

}  // namespace game

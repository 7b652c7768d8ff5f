#pragma once
// Makes the portal bridge for the platform the game runs on.
#include "engine/core/Transform.h"
#include "game/services/portal/Bridge.h"

namespace game::OrvekMiravoGame {

class BridgeFactory {
 public:
  // A new scene object "Bridge" under `parent` carrying an AndroidBridge on Android, where the
  // portal's plug-in is, and a DummyBridge elsewhere.
  static Bridge& CreateBridge(engine::Transform* parent);
};

}  // namespace game::OrvekMiravoGame

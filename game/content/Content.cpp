#include "game/content/Content.h"

#include "engine/core/World.h"

namespace game::content {

void Install(engine::World& world) {
  world.scenes().Register("Splash", [](engine::World&, engine::Scene&) {});
}

}  // namespace game::content

#include "apps/archery/GameHooks.h"


#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/match/Player_Ctrl.h"

namespace app {

engine::SceneRenderer::Hooks GameHooks(engine::World& /*world*/) {
  engine::SceneRenderer::Hooks hooks;
  // No screen fade of the window's own: the scenes' fade veils are black pictures just before the
  // eyes, drawn like any picture, and a second veil over the picture would darken twice.
  hooks.sight = []() -> const engine::Transform* {
    const auto& player = game::Player_Ctrl::instance();
    return player ? player->trans_Scope.get() : nullptr;
  };
  return hooks;
}

std::string SpokenNumbersFolder() { return ARCHERY_SPOKEN_NUMBERS_DIR; }

}  // namespace app

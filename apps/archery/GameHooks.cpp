#include "apps/archery/GameHooks.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frontend/CallBackMathodManager.h"
#include "game/match/Player_Ctrl.h"

namespace app {

engine::SceneRenderer::Hooks GameHooks(engine::World& world) {
  engine::SceneRenderer::Hooks hooks;
  // No screen fade of the window's own: the scenes' fade veils are black pictures just before the
  // eyes, drawn like any picture, and a second veil over the picture would darken twice.
  // The sight and its scope are the archer's: the pause menu stands in front of them.
  hooks.sight = [&world]() -> const engine::Transform* {
    for (const game::CallBackMathodManager* menu : world.FindObjectsOfType<game::CallBackMathodManager>())
      if (menu->MenuPopup) return nullptr;
    const auto& player = game::Player_Ctrl::instance();
    return player ? player->trans_Scope.get() : nullptr;
  };
  return hooks;
}

std::string SpokenNumbersFolder() { return ARCHERY_SPOKEN_NUMBERS_DIR; }

}  // namespace app

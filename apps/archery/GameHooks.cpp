#include "apps/archery/GameHooks.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frontend/CallBackMathodManager.h"
#include "game/match/AimDrift.h"
#include "game/match/Player_Ctrl.h"

namespace app {

namespace {

bool PauseMenuOpen(engine::World& world) {
  for (const game::CallBackMathodManager* menu : world.FindObjectsOfType<game::CallBackMathodManager>())
    if (menu->MenuPopup) return true;
  return false;
}

}  // namespace

engine::SceneRenderer::Hooks GameHooks(engine::World& world) {
  engine::SceneRenderer::Hooks hooks;
  // No screen fade of the window's own: the scenes' fade veils are black pictures just before the
  // eyes, drawn like any picture, and a second veil over the picture would darken twice.
  // The sight and its scope are the archer's: the pause menu stands in front of them.
  hooks.sight = [&world]() -> const engine::Transform* {
    if (PauseMenuOpen(world)) return nullptr;
    const auto& player = game::Player_Ctrl::instance();
    return player ? player->trans_Scope.get() : nullptr;
  };
  hooks.landing = []() -> std::optional<engine::Vector3> {
    auto& player = game::Player_Ctrl::instance();
    if (!player) return std::nullopt;
    return player->TargetRayPoint();
  };
  return hooks;
}

engine::DesktopAim::Hooks AimHooks(engine::World& world) {
  engine::DesktopAim::Hooks hooks;
  // The headset is driven before the world steps, outside the world's own scope.
  hooks.locked = [&world] {
    engine::World::Scope scope(world);
    const auto& player = game::Player_Ctrl::instance();
    return player && player->isOnFade;
  };
  hooks.gameDegreesPerPixel = 1 / game::AimDrift::kPointerPixelsPerDegree;
  return hooks;
}

std::string SpokenNumbersFolder() { return ARCHERY_SPOKEN_NUMBERS_DIR; }

}  // namespace app

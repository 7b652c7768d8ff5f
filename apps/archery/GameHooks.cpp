#include "apps/archery/GameHooks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/CamFadeCtrl.h"
#include "game/frontend/FadeManager.h"
#include "game/match/Player_Ctrl.h"

namespace app {

namespace {

// The fades are black pictures meant to cover the whole view, as a headset draws them before the
// eyes; the window lays them over its whole picture.
float Veil(const engine::Image* image) {
  return image && image->isActiveAndEnabled() ? image->drawColor().a : 0.0f;
}

}  // namespace

engine::SceneRenderer::Hooks GameHooks(engine::World& world) {
  engine::SceneRenderer::Hooks hooks;
  hooks.fade = [&world] {
    // Found, not asked for: asking the fade's accessor would make one in a scene that has none.
    const auto* fade = world.FindObjectOfType<game::FadeManager>();
    const auto* camFade = world.FindObjectOfType<game::CamFadeCtrl>();
    return std::max(Veil(fade ? fade->Image.get() : nullptr), Veil(camFade ? camFade->blackImage.get() : nullptr));
  };
  hooks.sight = []() -> const engine::Transform* {
    const auto& player = game::Player_Ctrl::instance();
    return player ? player->trans_Scope.get() : nullptr;
  };
  return hooks;
}

std::string SpokenNumbersFolder() { return ARCHERY_SPOKEN_NUMBERS_DIR; }

}  // namespace app

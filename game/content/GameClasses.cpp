#include "game/content/GameClasses.h"

#include "engine/anim/AnimClasses.h"
#include "engine/audio/AudioClasses.h"
#include "engine/core/SceneClasses.h"
#include "engine/physics/Layers.h"
#include "engine/render/RenderClasses.h"
#include "engine/ui/UiClasses.h"
#include "game/frontend/LoadingRatation.h"
#include "game/frontend/LoadingSceneManager.h"
#include "game/frontend/SplashCtrl.h"
#include "game/frontend/TitleCtrl.h"

namespace game::content {

void AddGameClasses(engine::World& world) {
  auto& classes = world.Service<engine::SceneClasses>();
  engine::AddAnimClasses(classes);
  engine::AddAudioClasses(classes);
  engine::AddRenderClasses(classes);
  engine::AddUiClasses(classes);
  classes.setLayerNames([&world](std::string_view name) { return engine::LayerMask::NameToLayer(world, name); });

  classes.Add<LoadingRatation>("LoadingRatation");
  classes.Add<LoadingSceneManager>("LoadingSceneManager");
  classes.Add<SplashCtrl>("SplashCtrl");
  classes.Add<TitleCtrl>("TitleCtrl");
}

}  // namespace game::content

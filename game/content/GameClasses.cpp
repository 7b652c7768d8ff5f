#include "game/content/GameClasses.h"

#include "engine/anim/AnimClasses.h"
#include "engine/audio/AudioClasses.h"
#include "engine/core/SceneClasses.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/platform/PlatformClasses.h"
#include "engine/render/RenderClasses.h"
#include "engine/ui/UiClasses.h"
#include "game/content/BowTemplates.h"
#include "game/frontend/LoadingRatation.h"
#include "game/frontend/LoadingSceneManager.h"
#include "game/frontend/SplashCtrl.h"
#include "game/frontend/TitleCtrl.h"
#include "game/match/ArrowCtrl.h"
#include "game/match/ScopeCamCtrl.h"
#include "game/match/SpectatorCtrl.h"
#include "game/match/SpectatorSoundCtrl.h"

namespace game::content {

void AddGameClasses(engine::World& world) {
  auto& classes = world.Service<engine::SceneClasses>();
  engine::AddAnimClasses(classes);
  engine::AddAudioClasses(classes);
  engine::AddRenderClasses(classes);
  engine::AddPhysicsClasses(world, classes);
  engine::AddPlatformClasses(classes);
  engine::AddUiClasses(classes);

  AddBowGenerators(classes);

  classes.Add<ArrowCtrl>("ArrowCtrl");
  classes.Add<LoadingRatation>("LoadingRatation");
  classes.Add<LoadingSceneManager>("LoadingSceneManager");
  classes.Add<SplashCtrl>("SplashCtrl");
  classes.Add<ScopeCamCtrl>("ScopeCamCtrl");
  classes.Add<SpectatorCtrl>("SpectatorCtrl");
  classes.Add<SpectatorSoundCtrl>("SpectatorSoundCtrl");
  classes.Add<TitleCtrl>("TitleCtrl");
}

}  // namespace game::content

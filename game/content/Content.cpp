#include "game/content/Content.h"

#include "engine/core/World.h"
#include "game/content/AudioMixerAsset.h"
#include "game/content/BowTemplates.h"
#include "game/content/FrontendAssets.h"
#include "game/content/RangeTemplates.h"
#include "game/content/SpectatorTemplates.h"
#include "game/content/Scenes.h"

namespace game::content {

void Install(engine::World& world) {
  AddFrontendAssets(world);
  AddAudioMixerTemplate(world);
  AddRangeLayers(world);
  AddRangeTemplates(world);
  AddRangeAssets(world);
  AddSpectatorTemplates(world);
  AddBowTemplates(world);
  // The build order: the splash is scene 0, the one the application starts with.
  auto& scenes = world.scenes();
  scenes.Register("Splash", BuildSplashScene);
  scenes.Register("Title", BuildTitleScene);
  scenes.Register("Lobby", BuildLobbyScene);
  scenes.Register("Loading", BuildLoadingScene);
  scenes.Register("PlayGame", BuildPlayGameScene);
  scenes.Register("777777777", BuildRangeSurroundingsScene);
}

}  // namespace game::content

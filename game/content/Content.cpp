/*
 * Registers the game's assets and scenes with a world. Install and FileScene both go through
 * SceneFilesOf, which sets up the world's scene file service once and hands the same one back
 * afterwards. Install then adds the assets made in code and registers each scene under its file's
 * name.
 */
#include "game/content/Content.h"

#include "engine/core/SceneFiles.h"
#include "engine/core/World.h"
#include "game/content/AudioMixerAsset.h"
#include "game/content/FrontendAssets.h"
#include "game/content/GameClasses.h"
#include "game/content/RangeTemplates.h"

namespace game::content {

namespace {

// The service doubles as the mark that setup is done, so `contentRoot` counts only on the call
// that creates it; later calls ignore theirs. An empty path means the built-in content folder.
engine::SceneFiles& SceneFilesOf(engine::World& world, const std::filesystem::path& contentRoot = {}) {
  if (auto* files = world.FindService<engine::SceneFiles>()) return *files;
  AddGameClasses(world);
  auto& files = world.Service<engine::SceneFiles>();
  files.setContentRoot(contentRoot.empty() ? std::filesystem::path(ARCHERY_CONTENT_DIR) : contentRoot);
  files.AddTemplates();
  return files;
}

}  // namespace

engine::SceneBuilder FileScene(engine::World& world, std::string name) {
  return SceneFilesOf(world).Scene(std::move(name));
}

void Install(engine::World& world, const std::filesystem::path& contentRoot) {
  engine::SceneFiles& files = SceneFilesOf(world, contentRoot);
  AddFrontendAssets(world);
  AddAudioMixerTemplate(world);
  AddRangeLayers(world);
  AddRangeAssets(world);
  // The build order: the splash is scene 0, the one the application starts with.
  auto& scenes = world.scenes();
  // Keep these in order, since a scene's place in the build follows from it; add new scenes at the
  // end.
  scenes.Register("Splash", files.Scene("Splash"));
  scenes.Register("Title", files.Scene("Title"));
  scenes.Register("Lobby", files.Scene("Lobby"));
  scenes.Register("Loading", files.Scene("Loading"));
  scenes.Register("PlayGame", files.Scene("PlayGame"));
  scenes.Register("PlayGameMul", files.Scene("PlayGameMul"));
  scenes.Register("777777777", files.Scene("777777777"));
  // The lobby with the self-contained session service in place of the menu-driven flow.
  scenes.Register("LobbyService", files.Scene("LobbyService"));
}

}  // namespace game::content

#pragma once
// Fills a world with the game: every scene of the build in its order, and every template, picture
// and sound that scene code loads by path.
#include <filesystem>
#include <string>

#include "engine/core/SceneManager.h"

namespace engine {
class World;
}

namespace game::content {

// The scene and template files come from `contentRoot` (its `scenes/` folder); by default the
// game's own content folder.
void Install(engine::World& world, const std::filesystem::path& contentRoot = {});

// The builder of the scene file "<name>" for a world that holds only part of the game (a test's):
// the classes the files name and the file templates come in with the first call.
engine::SceneBuilder FileScene(engine::World& world, std::string name);

}  // namespace game::content

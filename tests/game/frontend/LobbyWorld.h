#pragma once
// The game's real content in a world of its own, on a data folder of its own, opened at the
// lobby with the player already recentred (the gate has its own tests).
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/PersistentData.h"
#include "game/content/Content.h"
#include "game/frontend/GameDataCtrl.h"
#include "tests/support/SceneLookup.h"
#include "tests/support/Stepping.h"
#include "tests/support/TempFolder.h"

namespace game::testing {

using testsupport::FileText;

// The mixer's level at volume 10 in these tests, so that levels read as plain numbers.
inline constexpr float kMaxVolumeDb = 6.0f;

class ContentWorld {
  testsupport::TempFolder data_;  // made before the world uses it, removed after the world is gone

 public:
  ContentWorld() {
    world.Service<engine::PersistentData>().SetOverride(data_.path());
    world.Service<engine::BuildConfig>().settings.mixerMaxVolumeDb = kMaxVolumeDb;
    content::Install(world);
  }

  engine::World world;

  const std::filesystem::path& dataFolder() const { return data_.path(); }
  void Step(int frames = 1, float frameSeconds = 0.02f) { testsupport::StepFrames(world, frames, frameSeconds); }
  void StepSeconds(float seconds) { testsupport::StepSeconds(world, seconds); }
  void Load(const char* scene) {
    world.scenes().LoadScene(scene);
    Step();
  }
  engine::Transform& Find(std::string_view path) { return testsupport::FindPath(world, path); }
  template <class T>
  T& At(std::string_view path) {
    return testsupport::ComponentAt<T>(world, path);
  }

 private:
  engine::World::Scope scope_{world};
};

// The lobby, recentred.
struct LobbyWorld : ContentWorld {
  LobbyWorld() {
    Load("Lobby");
    GameDataCtrl::instance()->isResetUI = true;
  }
};

}  // namespace game::testing

#pragma once
// The range "PlayGame" with the game's real content, at a chosen stage and system language, on
// a data folder of its own, for the tests of what the range shows.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/PersistentData.h"
#include "game/content/Content.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/match/GameManager.h"
#include "game/match/WorldUICtrl2.h"
#include "tests/support/SceneLookup.h"
#include "tests/support/Stepping.h"
#include "tests/support/TempFolder.h"

namespace game::testing {

struct DisplaysOptions {
  int stage = 2;
  engine::SystemLanguage language = engine::SystemLanguage::English;
};

class DisplaysRange {
  testsupport::TempFolder data_;  // made before the world uses it, removed after the world is gone

 public:
  explicit DisplaysRange(DisplaysOptions options = {}) {
    world.Service<engine::PersistentData>().SetOverride(data_.path());
    world.Service<engine::Device>().SetSystemLanguage(options.language);
    content::Install(world);
    world.CreateObject("GameDataCtrl").AddComponent<GameDataCtrl>().SetLevel(options.stage);
    world.scenes().LoadScene("PlayGame");
    Step(2);
  }

  engine::World world;

  GameManager& gm() const { return *GameManager::instance(); }
  WorldUICtrl2& board() const { return *WorldUICtrl2::instance(); }
  void Step(int frames = 1) { testsupport::StepFrames(world, frames); }
  void StepSeconds(float seconds) { testsupport::StepSeconds(world, seconds); }
  engine::Transform& Find(std::string_view path) { return testsupport::FindPath(world, path); }
  template <class T>
  T& At(std::string_view path) {
    return testsupport::ComponentAt<T>(world, path);
  }

 private:
  engine::World::Scope scope_{world};
};

}  // namespace game::testing

#pragma once
// A headset world for the service components: its own data folder, so the online-games file of
// one test never reaches another, and frames of a fiftieth of a second.
#include "engine/core/World.h"
#include "engine/platform/PersistentData.h"
#include "tests/support/Stepping.h"
#include "tests/support/TempFolder.h"

namespace game::testing {

struct ServicesWorld {
  testsupport::TempFolder data_;  // made before the world uses it, removed after the world is gone
  engine::World world;
  engine::World::Scope scope{world};

  ServicesWorld() { world.Service<engine::PersistentData>().SetOverride(data_.path()); }
  void Frame(float seconds = 0.02f) { world.Step(seconds); }
  void Seconds(float seconds, float frame = 0.02f) { testsupport::StepSeconds(world, seconds, frame); }
};

}  // namespace game::testing

#pragma once
// Steps a world frame by frame until a condition holds, never more than `maxFrames` frames.
#include <functional>

#include "engine/core/World.h"

namespace game::testing {

inline int StepUntil(engine::World& world, const std::function<bool()>& done, int maxFrames,
                     float frameSeconds = 0.02f) {
  for (int frame = 1; frame <= maxFrames; ++frame) {
    world.Step(frameSeconds);
    if (done()) return frame;
  }
  return -1;
}

inline bool ActiveSceneIs(engine::World& world, const char* name) {
  return world.scenes().GetActiveScene().name() == name;
}

}  // namespace game::testing

#pragma once
// Runs a world frame after frame: in real time at a target rate, or with a fixed frame time as
// fast as the machine allows.
#include <cstdint>
#include <functional>

namespace engine {
class World;
}

namespace app {

struct LoopOptions {
  int64_t maxFrames = -1;      // -1: until the game quits
  float fixedFrameTime = 0;    // > 0: step by this much, without waiting
  int targetFrameRate = 72;    // used when the world sets none
};

// Returns the number of frames run.
int64_t RunLoop(engine::World& world, const LoopOptions& options, const std::function<bool()>& stopRequested);

}  // namespace app

#pragma once
// Runs frames one after another: in real time at a target rate, or with a fixed frame time as fast
// as the machine allows.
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

// Calls `frame` with each frame's length until the world quits, `stopRequested` says so or the
// frames run out. Returns the number of frames run.
int64_t RunFrames(engine::World& world, const LoopOptions& options, const std::function<bool()>& stopRequested,
                  const std::function<void(float seconds)>& frame);
// Frames that only step the world.
int64_t RunLoop(engine::World& world, const LoopOptions& options, const std::function<bool()>& stopRequested);

}  // namespace app

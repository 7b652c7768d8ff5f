#include "apps/archery/GameLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/World.h"

namespace app {

int64_t RunLoop(engine::World& world, const LoopOptions& options, const std::function<bool()>& stopRequested) {
  using Clock = std::chrono::steady_clock;
  int64_t frames = 0;
  auto last = Clock::now();
  while (!world.quitRequested() && !stopRequested() && (options.maxFrames < 0 || frames < options.maxFrames)) {
    if (options.fixedFrameTime > 0) {
      world.Step(options.fixedFrameTime);
    } else {
      int fps = world.time().targetFrameRate() > 0 ? world.time().targetFrameRate() : options.targetFrameRate;
      auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(last + frameLength);
      auto now = Clock::now();
      world.Step(std::chrono::duration<float>(now - last).count());
      last = now;
    }
    ++frames;
  }
  return frames;
}

}  // namespace app

/*
 * Repeats a frame callback until the world quits, the caller asks for a stop or the frame limit is
 * reached, checking all three before each frame, so a limit of 0 runs none.
 */
#include "apps/archery/GameLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/World.h"

namespace app {

int64_t RunFrames(engine::World& world, const LoopOptions& options, const std::function<bool()>& stopRequested,
                  const std::function<void(float seconds)>& frame) {
  using Clock = std::chrono::steady_clock;
  int64_t frames = 0;
  auto last = Clock::now();
  while (!world.quitRequested() && !stopRequested() && (options.maxFrames < 0 || frames < options.maxFrames)) {
    if (options.fixedFrameTime > 0) {
      frame(options.fixedFrameTime);
    } else {
      // The world's rate is read anew each frame because the game may change it. At 72 a frame
      // lasts about 13.9 ms.
      int fps = world.time().targetFrameRate() > 0 ? world.time().targetFrameRate() : options.targetFrameRate;
      auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(last + frameLength);
      auto now = Clock::now();
      frame(std::chrono::duration<float>(now - last).count());
      // The next deadline counts from the actual wake-up, so a late frame is passed on with its
      // full length and not made up by a burst of short ones.
      last = now;
    }
    ++frames;
  }
  return frames;
}

int64_t RunLoop(engine::World& world, const LoopOptions& options, const std::function<bool()>& stopRequested) {
  return RunFrames(world, options, stopRequested, [&world](float seconds) { world.Step(seconds); });
}

}  // namespace app

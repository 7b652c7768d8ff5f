#pragma once
// Stepping a world in tests by a chosen frame time, so that every timing the game has is exact:
// "the flight lasts 1.4 seconds" is seventy frames of a fiftieth of a second.
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/World.h"

namespace testsupport {

inline constexpr float kFrameSeconds = 0.02f;

inline void StepFrames(engine::World& world, int frames, float frameSeconds = kFrameSeconds) {
  for (int i = 0; i < frames; ++i) world.Step(frameSeconds);
}

// As many whole frames as come nearest to `seconds`.
inline void StepSeconds(engine::World& world, float seconds, float frameSeconds = kFrameSeconds) {
  StepFrames(world, static_cast<int>(std::lround(seconds / frameSeconds)), frameSeconds);
}

// Frames taken until `done` holds after a frame, or -1 when it never did within `maxFrames`.
// `realTime` passes between frames for a server or a thread on the other side.
inline int StepUntil(engine::World& world, const std::function<bool()>& done, int maxFrames,
                     float frameSeconds = kFrameSeconds,
                     std::chrono::milliseconds realTime = std::chrono::milliseconds(0)) {
  for (int frame = 1; frame <= maxFrames; ++frame) {
    world.Step(frameSeconds);
    if (done()) return frame;
    if (realTime.count() > 0) std::this_thread::sleep_for(realTime);
  }
  return -1;
}

// One frame of each world in turn, as headsets that share a room.
inline void StepAll(const std::vector<engine::World*>& worlds, float seconds = kFrameSeconds) {
  for (engine::World* w : worlds) w->Step(seconds);
}

}  // namespace testsupport

#pragma once
// Frames of a fixed length on a real-time beat, for games that must keep time with another
// process: the beat is `frameSeconds` / `speed` of real time, and a late frame is caught up at
// once rather than lost, so over a match two processes on the same beat stay together.
#include <chrono>

namespace game {

class RealTimeBeat {
 public:
  explicit RealTimeBeat(float frameSeconds, float speed = 1);
  // Sleeps until the next frame is due.
  void Wait();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration length_;
  Clock::time_point next_;
};

}  // namespace game

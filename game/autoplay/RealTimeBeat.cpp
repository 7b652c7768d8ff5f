/*
 * Paces a loop by adding one frame length to the previous due time, not to the current time, so
 * oversleeping never accumulates.
 */
#include "game/autoplay/RealTimeBeat.h"

#include <thread>

namespace game {

RealTimeBeat::RealTimeBeat(float frameSeconds, float speed)
    : length_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(static_cast<double>(frameSeconds) / static_cast<double>(speed)))),
      next_(Clock::now()) {}

void RealTimeBeat::Wait() {
  next_ += length_;
  std::this_thread::sleep_until(next_);
}

}  // namespace game

/*
 * Keeps frames in a map ordered by arrival time. Push settles loss and delay once, when a frame is
 * sent; PopArrived hands out what is due and discards streams that a newer one has overtaken.
 */
#include "engine/net/FramesInFlight.h"

#include <algorithm>

namespace engine {

// 53 random bits make every double of [0, 1) equally likely, the same on every standard library.
double FramesInFlight::Uniform() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

void FramesInFlight::Push(double now, room::Channel channel, std::vector<uint8_t> bytes) {
  const bool reliable = channel == room::Channel::Reliable;
  if (!reliable && conditions_.lossRate > 0 && Uniform() < conditions_.lossRate) return;
  double arrival = now + conditions_.delaySeconds;
  // The draw is spread over [-1, 1): with a delay of 0.10 and a jitter of 0.04, the frame arrives
  // 0.06 to 0.14 s from now.
  if (conditions_.jitterSeconds > 0) arrival += (2 * Uniform() - 1) * conditions_.jitterSeconds;
  arrival = std::max(arrival, now);
  uint64_t sequence = 0;
  if (reliable) {
    // A reliable frame drawn for 5.02 behind one due at 5.05 is moved to 5.05, and the map keeps
    // equal times in the order sent.
    arrival = std::max(arrival, lastReliableArrival_);
    lastReliableArrival_ = arrival;
  } else {
    sequence = ++streamsSent_;
  }
  frames_.emplace(arrival, Entry{{channel, std::move(bytes)}, sequence});
}

std::optional<FramesInFlight::Frame> FramesInFlight::PopArrived(double now) {
  while (!frames_.empty() && frames_.begin()->first <= now) {
    Entry entry = std::move(frames_.begin()->second);
    frames_.erase(frames_.begin());
    if (entry.streamSequence != 0) {
      if (entry.streamSequence < lastStreamArrived_) continue;
      lastStreamArrived_ = entry.streamSequence;
    }
    return std::move(entry.frame);
  }
  return std::nullopt;
}

}  // namespace engine

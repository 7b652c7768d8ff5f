#pragma once
// One direction of a conditioned link: the frames sent and not yet arrived. Each frame draws its
// delay; a reliable frame never arrives before one sent ahead of it, and an unreliable one may be
// lost on the way or, arriving behind a newer one, be thrown away as a sequenced channel does.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "engine/net/NetworkConditions.h"
#include "servers/room/Message.h"

namespace engine {

class FramesInFlight {
 public:
  struct Frame {
    room::Channel channel;
    std::vector<uint8_t> bytes;
  };
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  explicit FramesInFlight(uint64_t seed) : random_(seed) {}

  void SetConditions(const NetworkConditions& conditions) { conditions_ = conditions; }
  void Push(double now, room::Channel channel, std::vector<uint8_t> bytes);
  // The next frame to have arrived by `now`, in the order of arrival.
  std::optional<Frame> PopArrived(double now);
  // When the last reliable frame sent so far arrives; what follows it on that channel comes later.
  double lastReliableArrival() const { return lastReliableArrival_; }
  bool empty() const { return frames_.empty(); }
  void Clear() { frames_.clear(); }

 private:
  struct Entry {
    Frame frame;
    uint64_t streamSequence;  // 0 for reliable frames
  };
  double Uniform();  // in [0, 1)

  NetworkConditions conditions_;
  std::mt19937_64 random_;
  std::multimap<double, Entry> frames_;  // by arrival; equal arrivals keep the order sent
  double lastReliableArrival_ = 0;
  uint64_t streamsSent_ = 0;
  uint64_t lastStreamArrived_ = 0;
};

}  // namespace engine

#pragma once
// What a loopback client's link does to its frames, in both directions: a one-way delay with
// jitter, loss of unreliable frames (view streams) and a moment at which the link goes dead.
// Reliable frames are never lost and keep their order, as on the UDP link. Every random draw
// comes from the seed, and times are the owning world's unscaled game seconds, so a seeded run
// plays the same every time.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct NetworkConditions {
  double delaySeconds = 0;   // one way
  double jitterSeconds = 0;  // each frame's delay lies within delaySeconds ± this
  double lossRate = 0;       // 0..1, of unreliable frames only
  std::optional<double> cutAtSeconds = std::nullopt;  // the link dies as a timed-out one would
  uint64_t seed = 1;

  bool any() const { return delaySeconds > 0 || jitterSeconds > 0 || lossRate > 0 || cutAtSeconds.has_value(); }
  // Why these conditions cannot be kept, or "" when they can.
  std::string Fault() const;
};

}  // namespace engine

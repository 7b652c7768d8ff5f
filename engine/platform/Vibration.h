#pragma once
// The controller's vibration. The desktop has no motor, so a call is only recorded: tests check
// that a hit or a release buzzed when it should.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Vibration final : public WorldService {
 public:
  explicit Vibration(World& world) : world_(world) {}

  void Vibrate();

  int count() const { return static_cast<int>(times_.size()); }
  // World time (scaled seconds) of each call, oldest first.
  const std::vector<double>& times() const { return times_; }
  void Clear() { times_.clear(); }

 private:
  World& world_;
  std::vector<double> times_;
};

}  // namespace engine

#pragma once
// The world's random draws. An integer draw between a and b gives a to b - 1; a real draw gives
// a to b with both ends possible, as scene code expects. Seeded per world, so a match replays.
#include <cstdint>
#include <random>

#include "engine/core/World.h"

namespace engine {

class Random final : public WorldService {
 public:
  explicit Random(World&) : engine_(std::random_device{}()) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // a to b - 1; a when b <= a.
  int Range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(engine_);
  }
  // a to b, both ends included.
  float Range(float a, float b) {
    if (b <= a) return a;
    // Draw over [0, 1] inclusive so that b itself can come up.
    double t = static_cast<double>(engine_()) / static_cast<double>(std::mt19937_64::max());
    return static_cast<float>(a + (b - a) * t);
  }
  float value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine

#include "apps/balance/BalancePlan.h"

namespace balance {

namespace {

// SplitMix64: neighbouring inputs give unrelated seeds, so match n and n + 1 share no draws.
uint64_t Mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

game::AutoPlayOptions BalancePlan::Match(size_t match) const {
  Cell cell = CellAt(CellOf(match));
  // Match n of every cell starts from the same seed, so neighbouring cells differ by their stage
  // and skill more than by their luck.
  uint64_t number = match % static_cast<size_t>(matchesPerCell);
  game::AutoPlayOptions options;
  options.stage = cell.stage;
  options.skill = cell.skill;
  options.seed = Mix(seed ^ Mix(number));
  options.frameTime = frameTime;
  return options;
}

}  // namespace balance

#pragma once
// Plays a plan's matches on several threads. Every match gets a world of its own, so the sheets
// come out the same whatever the number of threads; they are returned in the plan's order.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "apps/balance/BalancePlan.h"
#include "game/autoplay/ScoreSheet.h"

namespace balance {

class MatchPool {
 public:
  // Called on the thread that called Play, whenever more matches have finished.
  using Progress = std::function<void(size_t done, size_t total)>;

  // A won stage is saved as cleared, and every match writes its settings file: each thread's
  // matches save into a folder of their own under `saves`, never into the player's own saves, and
  // never into a file another thread is writing.
  MatchPool(int threads, std::filesystem::path saves) : threads_(threads < 1 ? 1 : threads), saves_(std::move(saves)) {}

  std::vector<game::ScoreSheet> Play(const BalancePlan& plan, const Progress& progress = {}) const;

 private:
  int threads_;
  std::filesystem::path saves_;
};

}  // namespace balance

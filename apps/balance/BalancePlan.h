#pragma once
// Which matches a balance report plays: every chosen stage against every chosen skill of the
// automatic archer, the same number of matches in each of these cells.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/autoplay/AutoPlay.h"

namespace balance {

struct BalancePlan {
  std::vector<int> stages{0, 1, 2, 3, 4};
  // Below 0.3 the automatic archer loses every match on every stage; the steps narrow at the
  // top, where the hardest stage turns.
  std::vector<float> skills{0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.95f, 1.0f};
  int matchesPerCell = 200;
  uint64_t seed = 1;
  float frameTime = game::AutoPlayOptions{}.frameTime;

  struct Cell {
    int stage;
    float skill;
  };

  size_t cellCount() const { return stages.size() * skills.size(); }
  size_t matchCount() const { return cellCount() * static_cast<size_t>(matchesPerCell); }
  // Cells run stage by stage, each stage skill by skill.
  Cell CellAt(size_t cell) const { return {stages[cell / skills.size()], skills[cell % skills.size()]}; }
  // Matches are numbered cell by cell.
  size_t CellOf(size_t match) const { return match / static_cast<size_t>(matchesPerCell); }
  game::AutoPlayOptions Match(size_t match) const;
};

}  // namespace balance

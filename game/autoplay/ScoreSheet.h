#pragma once
// What one single-play match came to: every end's two arrows, every set, the result.
#include <string>
#include <vector>

namespace game {

class GameManager;

struct ScoreSheet {
  struct Set {
    int player = 0, cpu = 0;        // the set's scores
    int playerSet = 0, cpuSet = 0;  // set points after it
  };
  int stage = 0;
  unsigned long long seed = 0;
  std::vector<std::pair<int, int>> ends;  // (player, cpu) for every end shot
  std::vector<Set> sets;
  std::string result;  // "win", "lose", "draw", or "unfinished"
  // How long the match ran, so that its speed can be told from outside: the frames stepped from
  // loading the range to the result panel, and the game seconds they made.
  long long frames = 0;
  double simulatedSeconds = 0;

  // Read off a match controller whose match has ended (or not, then "unfinished").
  static ScoreSheet From(const GameManager& gm, int stage, unsigned long long seed);
  std::string ToText() const;
  std::string ToJson() const;
};

}  // namespace game

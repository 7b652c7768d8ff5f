#pragma once
// What one online match came to on one headset: both players, which of them this headset is,
// every arrow of both in every set with the set points after it, the shoot-off's distances, and
// the result as this headset saw it. Two headsets of one match agree when everything but the
// side and the frames is the same and their results mirror each other.
#include <optional>
#include <string>
#include <vector>

namespace game {

struct OnlineScoreSheet {
  struct Set {
    int opener = 1;                     // the player who shot the set's first arrow
    std::vector<int> player1, player2;  // each player's rings, in the order shot
    int player1Set = 0, player2Set = 0;  // set points after the set, once its six arrows are in
    int player1Score() const;
    int player2Score() const;
  };
  struct ShootOff {
    // Distances from the centre; a player who has not shot yet has none.
    std::optional<float> player1, player2;
  };

  unsigned long long seed = 0;
  std::string player1, player2;  // the room master's name and the other's
  int me = 0;                    // 1 or 2: whose headset this is
  std::vector<Set> sets;
  std::optional<ShootOff> shootOff;
  std::string result = "unfinished";  // "win", "lose", "draw", or "unfinished"
  long long frames = 0;                // from the lobby's start to the end of the match
  double simulatedSeconds = 0;

  bool finished() const { return result != "unfinished"; }
  std::string ToText() const;
  std::string ToJson() const;
  // Empty when the two sheets tell the same finished match from its two sides; otherwise how they differ.
  std::string DisagreementWith(const OnlineScoreSheet& other) const;
};

}  // namespace game

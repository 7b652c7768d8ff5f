#pragma once
// Writes the online match's score sheet as the match goes, from what this headset's match
// controller shows after each frame: a shot is scored when the shot count moves, by the player
// whose turn it was, for what that player's set score (in the shoot-off, the sum of distances)
// grew by. The turn passes only a second after the score call, so the shooter is still known.
#include <string>

#include "game/autoplay/OnlineScoreSheet.h"

namespace game {

class GameManager_Mul;
class WorldUI_Ctrl_Mul;

class OnlineScoreKeeper {
 public:
  // After every frame the online range's controller lives.
  void Observe(const GameManager_Mul& gm, const WorldUI_Ctrl_Mul* ui);

  // The sheet so far; its frames are left to the caller.
  const OnlineScoreSheet& sheet() const { return sheet_; }
  // The match was decided, or ended by a player gone; why, when it is not finished.
  bool over() const { return over_; }
  const std::string& ending() const { return ending_; }

 private:
  void Scored(const GameManager_Mul& gm);
  void Ended(const GameManager_Mul& gm, const WorldUI_Ctrl_Mul& ui);

  OnlineScoreSheet sheet_;
  bool seen_ = false;
  bool over_ = false;
  std::string ending_;
  int setCount_ = 0, shotCount_ = 0;
  float score1_ = 0, score2_ = 0;
};

}  // namespace game

#pragma once
// The two shooters of single play: index 0 the player, 1 the computer archer.
#include "engine/core/Component.h"

namespace game {

class UnitBase : public engine::Component {
 public:
  bool isPlay() const { return isPlay_; }
  void SetPlay(bool play) { isPlay_ = play; }
  // The match controller calls this once the shooter's arrow of the end is resolved.
  virtual void StopPlayer() = 0;

 private:
  bool isPlay_ = false;
};

}  // namespace game

#pragma once
// The online match controller, in the least form the shared wind needs until the online match is
// built: whether the match and a turn are running, and the online shot clock.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace game {

class GameManager_Mul : public engine::Component {
 public:
  static engine::Handle<GameManager_Mul>& instance();
  bool isGameStart = false;
  bool isSetStart = false;
  float time = 0;
  void Awake() override;

 private:
};

}  // namespace game

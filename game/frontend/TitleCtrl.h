#pragma once
// The title scene, for now a doorway: it goes straight on to "Lobby" when the scene starts. The
// version check will decide here later whether the player may go on.
#include "engine/core/Component.h"

namespace game {

class TitleCtrl : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game

#pragma once
// Keeps its scene object for the whole run. As a single-instance component, the copy that a
// scene loaded later brings along removes itself.
#include "game/frontend/Singleton.h"

namespace game {

class DontDistroyCtrl : public Singleton<DontDistroyCtrl> {
 public:
  void Start() override;
};

}  // namespace game

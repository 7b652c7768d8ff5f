#pragma once
// Holds a list still while the pointer rests on it, so aiming at an entry does not scroll it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class ScrollRect;
}

namespace game {

class DontScrollerCtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)
 public:
  engine::Handle<engine::ScrollRect> scrollRect;

  void DontScroller();
  void DoScroller();
};

}  // namespace game

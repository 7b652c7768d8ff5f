#pragma once
// An online shot-clock display, in the least form the shared wind needs: the seconds and the
// light (0 green, 1 yellow, 2 red).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace game {

class Time_Ctrl_Mul : public engine::Component {
 public:
  engine::Handle<engine::Text> text;
  int lightState = -1;
  void SetText(float time);
  void SetlightState(int state) { lightState = state; }
};

}  // namespace game

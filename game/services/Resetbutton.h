#pragma once
// A button that re-centres the head sensor.
#include "engine/core/Component.h"

namespace game {

class Resetbutton : public engine::Component {
  ENGINE_METHODS(engine::Component)
 public:
  void DemoResetTracking();
};

}  // namespace game

#pragma once
// Shakes the object it sits on a little: every 81 physics steps the object tilts by up to 0.6
// degrees about its x and y axes. Switched off, it stands straight again.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class AutoVibration : public engine::Component {
 public:
  static constexpr int32_t kStepsPerShake = 81;
  static constexpr float kMaxTiltDegrees = 0.6f;

  int32_t count = 0;

  void FixedUpdate() override;
  void OnDisable() override;
};

}  // namespace game

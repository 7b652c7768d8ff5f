#pragma once
// A prop that can be put back where it stood when its scene started.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class MoveCylinder : public engine::Component {
  ENGINE_METHODS(engine::Component)
 public:
  void Start() override;
  void Reset();

 private:
  engine::Vector3 startLocalPosition_;
  engine::Quaternion startRotation_;
};

}  // namespace game

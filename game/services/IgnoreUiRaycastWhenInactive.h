#pragma once
// A pointer-hit filter for an interface widget: hits count only while its object is active.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

class IgnoreUiRaycastWhenInactive : public engine::Component, public engine::RaycastFilter {
 public:
  bool IsRaycastLocationValid(engine::Vector2) const override { return gameObject().activeInHierarchy(); }
};

}  // namespace game

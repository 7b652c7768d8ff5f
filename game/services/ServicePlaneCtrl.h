#pragma once
// An animated service panel with three states.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
}

namespace game {

class ServicePlaneCtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)
 public:
  engine::Handle<engine::Animator> anim;
  void Awake() override;
  void SetState(int num);
};

}  // namespace game

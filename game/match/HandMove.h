#pragma once
// Holds an object on another one: every frame it takes the other's world position and rotation.
// The online avatars pin their hand targets to points on their own heads with it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Transform;
}

namespace game {

class HandMove : public engine::Component {
 public:
  engine::Handle<engine::Transform> trans_Focus;
  engine::Handle<engine::Transform> trans;

  void Awake() override;
  void Update() override;
};

}  // namespace game

#pragma once
// The online twin of the pose follower: every frame its object takes the world position and
// rotation of another; it also holds its object's networked view.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

class TestHandMove_Mul : public engine::Component {
 public:
  engine::Handle<engine::Transform> trans_Focus;
  engine::Handle<engine::Transform> trans;
  engine::Handle<engine::NetworkView> pv;

  void Awake() override;
  void Update() override;
};

}  // namespace game

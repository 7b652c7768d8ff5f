#pragma once
// An online wind display, in the least form the shared wind needs: the arrow's turn and the
// force as text.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class WindDP_Ctrl_Mul : public engine::Component {
 public:
  engine::Handle<engine::Text> windText;
  engine::Handle<engine::Transform> windArrow;
  void SetWindState(engine::Quaternion rotation, float windForce);
};

}  // namespace game

#pragma once
// An online wind display: the arrow turned to the wind and the force, as text with one decimal
// or as two digit pictures (units and tenths).
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

namespace game {

class WindDP_Ctrl_Mul : public engine::Component {
  ENGINE_FIELDS()
 public:
  bool isImageText = false;
  engine::Handle<engine::Text> windText;
  std::array<engine::Handle<engine::Image>, 2> windImageText;
  engine::Handle<engine::Transform> windArrow;
  std::vector<std::shared_ptr<engine::Sprite>> numSprite;

  void SetWindState(engine::Quaternion rotation, float windForce);
};

}  // namespace game

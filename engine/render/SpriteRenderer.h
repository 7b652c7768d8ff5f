#pragma once
// A picture placed in the world (a hit marker on a target face, say).
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace engine {

class SpriteRenderer final : public Component {
  ENGINE_FIELDS()
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
};

}  // namespace engine

#pragma once
// What an object looks like: a simple mesh and a material. The desktop window draws these;
// without a window they are plain state.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace engine {

enum class MeshShape { Box, Cylinder, Sphere, Quad, Disc };

class MeshRenderer final : public Component {
  ENGINE_FIELDS()
 public:
  MeshShape shape = MeshShape::Box;
  std::shared_ptr<Material> material;
  Color color = Color::white();  // used when there is no material
};

}  // namespace engine

#pragma once
// Small builders the generators and assets share: a look for an object, a plain picture.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class GameObject;
class GeneratorCall;
}  // namespace engine

namespace game::content {

// Gives the object a simple look: a shape in a colour, scaled by a child so colliders keep scale 1.
void Look(engine::GameObject& object, engine::MeshShape shape, engine::Color color, engine::Vector3 size,
          engine::Vector3 offset = {});
// The object that holds a generator's call, which it builds into; called from a scene's root, the
// call is a fault in the file, said of `what` ("a bow is", "rings are").
engine::GameObject* Holder(const engine::GeneratorCall& call, std::string_view what);
std::shared_ptr<engine::Sprite> PlainSprite(std::string name, engine::Color color, int width = 4, int height = 4);

}  // namespace game::content

#pragma once
// Everything the game's scene files may name: the engine's components, the game's scene
// components and the generators of the computed parts of its scenes.
namespace engine {
class World;
}

namespace game::content {

void AddGameClasses(engine::World& world);

}  // namespace game::content

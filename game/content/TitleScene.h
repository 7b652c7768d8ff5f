#pragma once
// "Title": for now only the doorway on to "Lobby".
namespace engine {
class Scene;
class World;
}  // namespace engine

namespace game::content {

void BuildTitleScene(engine::World& world, engine::Scene& scene);

}  // namespace game::content

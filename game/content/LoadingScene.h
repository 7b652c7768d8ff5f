#pragma once
// "Loading": the progress bar, its caption and the spinner between two scenes.
namespace engine {
class Scene;
class World;
}  // namespace engine

namespace game::content {

void BuildLoadingScene(engine::World& world, engine::Scene& scene);

}  // namespace game::content

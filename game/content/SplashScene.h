#pragma once
// The splash scene, first of the build: the studio frames, their sound and the fade into "Title".
namespace engine {
class Scene;
class World;
}  // namespace engine

namespace game::content {

void BuildSplashScene(engine::World& world, engine::Scene& scene);

}  // namespace game::content

#pragma once
// The builders of the scenes of the build, one file each.
namespace engine {
class Scene;
class World;
}  // namespace engine

namespace game::content {

// "Lobby": the app-wide state with its recenter prompt, the menu, the settings panel, the bow
// rack and the language of the scene.
void BuildLobbyScene(engine::World& world, engine::Scene& scene);

}  // namespace game::content

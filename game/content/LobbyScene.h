#pragma once
// "Lobby", as far as it goes so far: the app-wide state with its recenter prompt, the menu and
// settings panel that the back button talks to, and the language of the scene.
namespace engine {
class Scene;
class World;
}  // namespace engine

namespace game::content {

void BuildLobbyScene(engine::World& world, engine::Scene& scene);

}  // namespace game::content

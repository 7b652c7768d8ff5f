#pragma once
// The crowd's figures, "Prefab/Spectator0" to "Prefab/Spectator4": a body and a head, both
// vertex-animated meshes with a few baked animations each.
#include <string>

namespace engine {
class World;
}

namespace game::content {

inline constexpr int kSpectatorFigures = 5;

std::string SpectatorTemplatePath(int figure);
void AddSpectatorTemplates(engine::World& world);

}  // namespace game::content

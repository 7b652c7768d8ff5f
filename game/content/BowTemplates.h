#pragma once
// The ten bows of the lobby's rack, "Prefab/BOW1" to "Prefab/BOW10": the rack shows their models
// in its slots and a click puts a copy in the player's hand.
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::content {

inline constexpr int kBowCount = 10;

// "Prefab/BOW" followed by 1 to 10.
std::string BowTemplatePath(int number);
// Bow `number` (1 to 10) built into `root`, for a scene that places one without the registry.
void BuildBow(engine::GameObject& root, int number);
void AddBowTemplates(engine::World& world);

}  // namespace game::content

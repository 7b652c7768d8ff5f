#pragma once
// The ten bows of the lobby's rack, "Prefab/BOW1" to "Prefab/BOW10" (scene files that call the
// generator "Bow"): the rack shows their models in its slots and a click puts a copy in the
// player's hand.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class SceneClasses;
}  // namespace engine

namespace game::content {

inline constexpr int kBowCount = 10;

// Bow `number` (1 to 10) built into `root`, for a scene that places one without the registry.
void BuildBow(engine::GameObject& root, int number);
// The picture of a bow `length` long from tip to tip, in `wood`: a grip, two limbs swept back
// towards the archer and the string between their tips, upright along y, shooting along z.
void BowModel(engine::GameObject& model, engine::Color wood, float length);
// "BowModel" {wood, length} builds BowModel under the object that calls it; "Bow" {number} the
// model of bow `number`, from plain wood for the first to gold for the tenth.
void AddBowGenerators(engine::SceneClasses& classes);

}  // namespace game::content

#include "game/content/BowTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/content/ContentKit.h"

namespace game::content {

namespace {

// From plain wood for the first bow to gold for the tenth, so every bow can be told apart.
engine::Color BowColor(int number) {
  const float t = static_cast<float>(number - 1) / static_cast<float>(kBowCount - 1);
  return engine::Color::Lerp({0.45f, 0.3f, 0.15f}, {0.95f, 0.8f, 0.2f}, t);
}

}  // namespace

std::string BowTemplatePath(int number) { return "Prefab/BOW" + std::to_string(number); }

void BuildBow(engine::GameObject& root, int number) {
  // Held upright in the hand, a little ahead of the grip.
  root.transform().setLocalPosition({0, 0.05f, 0.1f});
  Look(root, engine::MeshShape::Box, BowColor(number), {0.03f, 1.1f + 0.01f * static_cast<float>(number), 0.05f});
}

void AddBowTemplates(engine::World& world) {
  for (int number = 1; number <= kBowCount; ++number)
    world.resources().AddTemplate(BowTemplatePath(number),
                                  [number](engine::GameObject& root) { BuildBow(root, number); });
}

}  // namespace game::content

/*
 * Fills the world's resources with one builder callback for each figure number from 0 to
 * kSpectatorFigures - 1. When a callback runs, it hangs two parts below the given root, sizing
 * them and choosing their animation count from the figure number alone, so a figure comes out the
 * same each time.
 */
#include "game/content/SpectatorTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/VertexAnimationPlayer.h"
#include "game/content/ContentKit.h"

namespace game::content {

namespace {

void AnimatedPart(engine::GameObject& root, const char* name, engine::MeshShape shape, engine::Vector3 at,
                  engine::Vector3 size, int animations) {
  engine::GameObject& part = root.world().CreateObject(name, &root.transform());
  part.transform().setLocalPosition(at);
  Look(part, shape, engine::Color::white(), size);
  part.AddComponent<engine::VertexAnimationPlayer>().animationCount = animations;
}

// Figures differ in build and in how many ways they can cheer.
void BuildSpectator(engine::GameObject& root, int figure) {
  // Body and head both scale from this height: figure 0 is 1.5 tall, with its body centred at
  // 0.525 and its head at 1.275, and figure 4 is 1.7 tall.
  const float height = 1.5f + 0.05f * static_cast<float>(figure);
  // Figures 0 to 4 get 3, 4, 5, 3 and 4 animations.
  const int animations = 3 + figure % 3;
  AnimatedPart(root, "Body", engine::MeshShape::Cylinder, {0, height * 0.35f, 0}, {0.35f, height * 0.7f, 0.25f},
               animations);
  AnimatedPart(root, "Head", engine::MeshShape::Sphere, {0, height * 0.85f, 0}, {0.22f, 0.22f, 0.22f}, animations);
}

}  // namespace

std::string SpectatorTemplatePath(int figure) { return "Prefab/Spectator" + std::to_string(figure); }

void AddSpectatorTemplates(engine::World& world) {
  for (int figure = 0; figure < kSpectatorFigures; ++figure)
    world.resources().AddTemplate(SpectatorTemplatePath(figure),
                                  [figure](engine::GameObject& root) { BuildSpectator(root, figure); });
}

}  // namespace game::content

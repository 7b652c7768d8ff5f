#pragma once
// The single-play range's layers, pictures, sounds and animations; its templates are scene files.
namespace engine {
class Scene;
class World;
}  // namespace engine

namespace game::content {

// Layers of the range: arrows, trigger volumes and cameras stay out of the aim ray.
inline constexpr int kArrowLayer = 8;
inline constexpr int kTriggerLayer = 9;
inline constexpr int kCameraLayer = 10;

void AddRangeLayers(engine::World& world);
void AddRangeAssets(engine::World& world);

}  // namespace game::content

#pragma once
// The computed parts of the range that its scene file calls by name:
//   "TargetRings" {}: the ten rings of the real 122 cm ten-zone face on the target that holds the
//     call, ring j's outer radius 0.061 x (11 - j), as "Ring1" to "Ring10", and the points
//     "Point0" to "Point10" at each ring's edge ("Point0" a ring's width outside ring 1) that the
//     target measures hits against.
//   "ComputerArchers" {template, stages, position, target}: one computer archer a stage, copies
//     of the template named "CPU_Stage0" on, standing at `position` and shooting at `target`.
namespace engine {
class SceneClasses;
}

namespace game::content {

// Ring j's outer edge on the real ten-zone face: ring 10 is 0.061, ring 1 is 0.61.
inline constexpr float RingRadius(int j) { return 0.061f * static_cast<float>(11 - j); }

void AddRangeGenerators(engine::SceneClasses& classes);

}  // namespace game::content

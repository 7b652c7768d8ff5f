#pragma once
// The online range's archers as its scene file calls them:
//   "Avatar" {color, quiverView}: the skeleton of game/content/AvatarSkeleton under the object that
//     holds the call, drawn in `color`, with the quiver on its belt ("QuiverBelt" carries the
//     quiver's view, `quiverView`, the same on both headsets).
namespace engine {
class SceneClasses;
}

namespace game::content {

void AddAvatarGenerator(engine::SceneClasses& classes);

}  // namespace game::content

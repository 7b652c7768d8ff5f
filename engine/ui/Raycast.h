#pragma once
// Which widgets a pointer lands on. Geometry needs to know where a canvas is on the screen; for a
// world-space canvas only the renderer knows (it has the cameras), so it hands that in as a map
// from a screen point to the canvas's own units. Without one, canvas units are screen pixels.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

class World;

// The point in the canvas's units, or nothing when the pointer misses the canvas's plane.
using ScreenToCanvas = std::function<std::optional<Vector2>(const Canvas& canvas, Vector2 screenPoint)>;

// Every hittable graphic whose box holds the point, front first: higher sorting order first,
// then later in the hierarchy (drawn later, so on top) first. A graphic outside any canvas is
// never drawn, so never hit.
std::vector<Graphic*> RaycastAll(World& world, Vector2 screenPoint, const ScreenToCanvas& toCanvas = {});

}  // namespace engine

#pragma once
// Where a widget's box lies in the world. A world-space canvas counts 100 of its units to one world
// unit at scale 1 (a canvas unit is a centimetre), so a 14-unit label is 14 cm tall: readable from
// the shooting line at a board a few metres away, as the headset shows it. The widget's own
// transform places it (content often lays panels out that way), and its RectTransform box sits on
// that spot in canvas units: anchored positions and transform offsets simply add up.
#include <array>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Matrix4.h"
#include "engine/render/ViewCamera.h"

namespace engine {

class Graphic;
class Transform;

struct WidgetQuad {
  Rect box;        // canvas units, relative to the widget's transform
  Matrix4 toWorld; // canvas units of this widget to world
  std::array<Vector3, 4> corners;  // bottom-left, bottom-right, top-right, top-left
};

class WidgetPlacement {
 public:
  static constexpr float kCanvasUnitsPerWorldUnit = 100.0f;

  // The widget's box in the world; nothing when it sits on no world-space canvas.
  static std::optional<WidgetQuad> Place(const Graphic& graphic);
  // Canvas units of the transform to world, for anything laid out on a widget's box.
  static Matrix4 CanvasToWorld(const Transform& transform);
  // Where the ray meets the box: the point in the box's canvas units and the distance along the
  // ray; nothing when it passes outside or runs away from the box.
  struct Hit {
    Vector2 point;
    float distance;
  };
  static std::optional<Hit> Intersect(const WidgetQuad& quad, const Ray3& ray);
  // Where the ray meets the box's plane, inside the box or not (a slider dragged past its end).
  static std::optional<Hit> IntersectPlane(const WidgetQuad& quad, const Ray3& ray);
};

}  // namespace engine

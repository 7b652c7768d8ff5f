/*
 * Puts widget boxes into the world and finds where rays strike them. Place builds a quad from the
 * widget's box and transform; IntersectPlane solves the hit in the quad's own canvas units, and
 * Intersect adds the test against the box's edges. Hits can thus be compared with the box
 * directly, whatever the widget's rotation or scale.
 */
#include "engine/render/WidgetPlacement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

Matrix4 WidgetPlacement::CanvasToWorld(const Transform& transform) {
  // The scale applies to the point first, so 100 canvas units become 1 unit before the transform's
  // own scale, rotation and position act.
  return Matrix4::LocalToWorld(transform) * Matrix4::Scale(Vector3::one() * (1.0f / kCanvasUnitsPerWorldUnit));
}

std::optional<WidgetQuad> WidgetPlacement::Place(const Graphic& graphic) {
  const Canvas* canvas = graphic.canvas();
  if (!canvas || canvas->renderMode() != RenderMode::WorldSpace) return std::nullopt;
  // A widget without a box yet has the default one a RectTransform starts with: 100 units square
  // about its pivot.
  const auto* box = graphic.GetComponent<RectTransform>();
  WidgetQuad quad;
  quad.box = box ? box->rectInCanvas() : Rect{-50, -50, 100, 100};
  quad.toWorld = CanvasToWorld(graphic.transform());
  const Rect& r = quad.box;
  const Vector3 local[4] = {{r.x, r.y, 0}, {r.x + r.width, r.y, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x, r.y + r.height, 0}};
  for (size_t i = 0; i < 4; ++i) quad.corners[i] = quad.toWorld.MultiplyPoint(local[i]);
  return quad;
}

std::optional<WidgetPlacement::Hit> WidgetPlacement::IntersectPlane(const WidgetQuad& quad, const Ray3& ray) {
  Vector3 origin = quad.toWorld.MultiplyPoint(Vector3::zero());
  Vector3 ux = quad.toWorld.MultiplyVector(Vector3::right()), uy = quad.toWorld.MultiplyVector(Vector3::up());
  Vector3 normal = Vector3::Cross(ux, uy);
  // Only the size is tested, not the sign, so a ray meets the plane from either face. Near zero
  // means the ray runs along the plane, or the widget is scaled flat and has no normal.
  float along = Vector3::Dot(normal, ray.direction);
  if (std::fabs(along) < 1e-12f) return std::nullopt;
  // The normal's length cancels out, so it needs no normalizing. With a unit ray direction the
  // result is in world units.
  float distance = Vector3::Dot(normal, origin - ray.origin) / along;
  if (distance <= 0) return std::nullopt;
  Vector3 d = ray.origin + ray.direction * distance - origin;
  // Solve d = a ux + b uy in the plane (the axes need not be unit or square to each other).
  float xx = Vector3::Dot(ux, ux), xy = Vector3::Dot(ux, uy), yy = Vector3::Dot(uy, uy);
  float dx = Vector3::Dot(d, ux), dy = Vector3::Dot(d, uy);
  float det = xx * yy - xy * xy;
  if (std::fabs(det) < 1e-20f) return std::nullopt;
  // At scale 1 the axes are 0.01 long, so xx = yy = 0.0001 and xy = 0. A hit 0.25 world units to
  // the right has dx = 0.0025, which gives 25 canvas units.
  return Hit{{(dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det}, distance};
}

std::optional<WidgetPlacement::Hit> WidgetPlacement::Intersect(const WidgetQuad& quad, const Ray3& ray) {
  auto hit = IntersectPlane(quad, ray);
  if (!hit) return std::nullopt;
  const Vector2& p = hit->point;
  const Rect& r = quad.box;
  // Points exactly on an edge count as inside.
  if (p.x < r.x || p.x > r.x + r.width || p.y < r.y || p.y > r.y + r.height) return std::nullopt;
  return hit;
}

}  // namespace engine

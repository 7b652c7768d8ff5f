/*
 * Converts between world points and picture pixels for one pose and lens. WorldToScreen goes
 * through the view and projection matrices, while ScreenRay goes the other way directly from the
 * field of view; both count pixels from the bottom-left, so they must change together.
 */
#include "engine/render/ViewCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadsetRig.h"

namespace engine {

ViewCamera ViewCamera::FromTransform(const Transform& transform, int width, int height, float verticalFov) {
  ViewCamera camera;
  camera.position = transform.position();
  camera.rotation = transform.rotation();
  camera.width = width;
  camera.height = height;
  camera.verticalFov = verticalFov;
  return camera;
}

ViewCamera ViewCamera::ForWorld(const World& world, int width, int height) {
  const auto* rig = world.FindService<HeadsetRig>();
  // An inactive head counts as none, and the fallback keeps the default rotation.
  if (const Transform* head = rig ? rig->boundHead() : nullptr; head && head->gameObject().activeInHierarchy())
    return FromTransform(*head, width, height);
  ViewCamera camera;
  camera.position = kFallbackPosition;
  camera.width = width;
  camera.height = height;
  return camera;
}

Matrix4 ViewCamera::view() const {
  // The inverse of the camera's pose: the world is first moved so the eye is at the origin, then
  // turned back. Swapping the factors would turn it about the world's origin.
  return Matrix4::Rotation(rotation.inverse()) * Matrix4::Translation(-position);
}

Matrix4 ViewCamera::projection() const { return Matrix4::Perspective(verticalFov, aspect(), nearPlane, farPlane); }

float ViewCamera::DepthOf(const Vector3& point) const {
  return Vector3::Dot(point - position, rotation * Vector3::forward());
}

std::optional<Vector2> ViewCamera::WorldToScreen(const Vector3& point) const {
  auto clip = viewProjection().Apply(point);
  // Dividing by a w of zero or less would blow up or mirror a point behind the eye onto the
  // picture.
  if (clip[3] <= 1e-6f) return std::nullopt;
  float nx = clip[0] / clip[3], ny = clip[1] / clip[3];
  return Vector2{(nx + 1) * 0.5f * static_cast<float>(width), (ny + 1) * 0.5f * static_cast<float>(height)};
}

Ray3 ViewCamera::ScreenRay(Vector2 pixel) const {
  float t = std::tan(verticalFov * Mathf::Deg2Rad * 0.5f);
  float nx = 2 * pixel.x / static_cast<float>(width) - 1, ny = 2 * pixel.y / static_cast<float>(height) - 1;
  // A point on the plane one unit ahead. In a 1280 by 720 picture, pixel (640, 360) gives nx = ny
  // = 0, straight ahead. Width and height must be above zero.
  Vector3 local{nx * t * aspect(), ny * t, 1};
  return {position, (rotation * local).normalized()};
}

float ViewCamera::PixelsPerUnitAt(const Vector3& point) const {
  // Clamped so that a point at or behind the eye still gives a finite, positive scale. At 50
  // degrees and 720 pixels, a depth of 10 gives about 77 pixels per unit.
  float depth = std::fmax(DepthOf(point), nearPlane);
  return static_cast<float>(height) / (2 * std::tan(verticalFov * Mathf::Deg2Rad * 0.5f) * depth);
}

}  // namespace engine

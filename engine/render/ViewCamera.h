#pragma once
// A camera the window draws from: a pose, a field of view and the pixel size of its picture.
// The game's view is the head the scene's rig binds to the headset (see TrackedRig).
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Matrix4.h"

namespace engine {

class Transform;
class World;

struct Ray3 {
  Vector3 origin;
  Vector3 direction;  // unit length
};

struct ViewCamera {
  // A person at a desk sees a narrower slice of the world than a headset shows; 50 degrees keeps a
  // target 55 units away big enough to aim at while the panels near the line still fit.
  static constexpr float kHeadFov = 50.0f;
  // Standing at the origin at eye height, looking down +z: where a scene with no head (the
  // lobby, the title) is seen from.
  static constexpr Vector3 kFallbackPosition{0, 1.6f, 0};

  Vector3 position;
  Quaternion rotation;
  float verticalFov = kHeadFov;
  float nearPlane = 0.05f;
  float farPlane = 1000.0f;
  int width = 1280;
  int height = 720;

  static ViewCamera FromTransform(const Transform& transform, int width, int height, float verticalFov = kHeadFov);
  // The head of the world's active rig, or the fallback standpoint when no object is tagged so.
  static ViewCamera ForWorld(const World& world, int width, int height);

  float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
  Matrix4 view() const;
  Matrix4 projection() const;
  Matrix4 viewProjection() const { return projection() * view(); }
  // Pixels from the bottom-left corner, or nothing for a point behind the camera.
  std::optional<Vector2> WorldToScreen(const Vector3& point) const;
  // The ray from the eye through a pixel (from the bottom-left corner).
  Ray3 ScreenRay(Vector2 pixel) const;
  // How many picture pixels one world unit covers at the distance of `point`.
  float PixelsPerUnitAt(const Vector3& point) const;
  // Distance along the view direction.
  float DepthOf(const Vector3& point) const;
};

}  // namespace engine

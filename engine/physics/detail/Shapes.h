#pragma once
// A collider's shape as it stands in the world, and the exact queries asked of it. Rays are
// answered in closed form rather than by Bullet's iterative casts, so a score read off a target
// face lands on the face, and a ray from inside a shape can tell that it started there.
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine::detail {

// Sizes after scale.
struct ShapeSize {
  ShapeKind kind = ShapeKind::Box;
  Vector3 halfExtents;      // box
  float radius = 0;         // sphere, capsule
  float halfSegment = 0;    // capsule: half the distance between its end-sphere centres
  int axis = 1;             // capsule
  bool operator==(const ShapeSize&) const = default;
};

struct WorldShape {
  ShapeSize size;
  Vector3 center;
  Quaternion rotation;
};

// Shapes never shrink below this, so a zero scale still leaves something Bullet can handle.
inline constexpr float kMinExtent = 1e-4f;

ShapeSize ScaledSize(const Collider& collider);
WorldShape WorldShapeOf(const Collider& collider);
float Volume(const ShapeSize& s);

struct ShapeRayHit {
  float distance;
  Vector3 normal;
};
// `direction` has unit length. Misses when the ray starts inside the shape.
std::optional<ShapeRayHit> RayCast(const WorldShape& s, const Vector3& origin, const Vector3& direction,
                                   float maxDistance);
bool OverlapsSphere(const WorldShape& s, const Vector3& center, float radius);
Bounds BoundsOf(const WorldShape& s);

}  // namespace engine::detail

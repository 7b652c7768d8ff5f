#pragma once
// Scene queries and world settings, as scene code asks them: aiming rays, what a ray crosses,
// what lies inside a sphere. Every query sees the scene as it stands at the call.
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // of the surface hit, pointing out of it
  float distance = 0;
  Collider* collider = nullptr;
  Transform* transform() const;
  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

namespace Physics {

inline constexpr int AllLayers = ~0;
inline constexpr int IgnoreRaycastLayer = 1 << 2;
// Every layer but "Ignore Raycast".
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The nearest collider the ray meets within maxDistance. A ray that starts inside a collider does
// not hit that collider. Triggers are hit only when asked.
bool Raycast(World& world, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = Infinity, int layerMask = DefaultRaycastLayers, bool hitTriggers = false);
bool Raycast(World& world, const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers, bool hitTriggers = false);
// Every collider the ray meets, nearest first.
std::vector<RaycastHit> RaycastAll(World& world, const Vector3& origin, const Vector3& direction,
                                   float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                   bool hitTriggers = false);
// Colliders touching or inside the sphere.
std::vector<Collider*> OverlapSphere(World& world, const Vector3& center, float radius, int layerMask = AllLayers,
                                     bool hitTriggers = false);

// The same in the current world.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers, bool hitTriggers = false);
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                                   int layerMask = DefaultRaycastLayers, bool hitTriggers = false);

Vector3 gravity(World& world);
void setGravity(World& world, const Vector3& g);
// Hands moved objects to the simulation now; queries and steps do this themselves.
void SyncTransforms(World& world);

}  // namespace Physics

}  // namespace engine

/*
 * Forwards scene queries and settings to the PhysicsWorld service of a world. Queries and
 * SyncTransforms look it up with FindService and take its absence as an empty scene: they return
 * false or an empty list, or do nothing. The gravity functions go through Service and have no such
 * case. Overloads without a world pass on World::Current() as it stands at the call.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// These accessors follow the collider pointer when they are called, so a kept hit must not be
// asked once its collider is destroyed. A default-made hit gives null.
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
// Looked up now rather than stored with the hit, so the answer can differ if a Rigidbody was
// enabled or disabled since the ray was cast.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace Physics {

// A world without a physics service has never had a collider, so there is nothing to hit.
bool Raycast(World& world, const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask, bool hitTriggers) {
  auto* physics = world.FindService<PhysicsWorld>();
  return physics && physics->Raycast(origin, direction, &hit, maxDistance, layerMask, hitTriggers);
}

bool Raycast(World& world, const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             bool hitTriggers) {
  auto* physics = world.FindService<PhysicsWorld>();
  // The null pointer asks only whether something is hit; PhysicsWorld then skips the copy.
  return physics && physics->Raycast(origin, direction, nullptr, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> RaycastAll(World& world, const Vector3& origin, const Vector3& direction, float maxDistance,
                                   int layerMask, bool hitTriggers) {
  auto* physics = world.FindService<PhysicsWorld>();
  if (!physics) return {};
  return physics->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> OverlapSphere(World& world, const Vector3& center, float radius, int layerMask,
                                     bool hitTriggers) {
  auto* physics = world.FindService<PhysicsWorld>();
  if (!physics) return {};
  return physics->OverlapSphere(center, radius, layerMask, hitTriggers);
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
             bool hitTriggers) {
  return Raycast(World::Current(), origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                   bool hitTriggers) {
  return RaycastAll(World::Current(), origin, direction, maxDistance, layerMask, hitTriggers);
}

Vector3 gravity(World& world) { return world.Service<PhysicsWorld>().gravity(); }
void setGravity(World& world, const Vector3& g) { world.Service<PhysicsWorld>().setGravity(g); }

void SyncTransforms(World& world) {
  if (auto* physics = world.FindService<PhysicsWorld>()) physics->SyncTransforms();
}

}  // namespace Physics

}  // namespace engine

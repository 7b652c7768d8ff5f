/*
 * Fronts the Simulation of one world: it converts gravity to and from Bullet vectors, steps after
 * each fixed update and turns raw ray hits into a nearest hit or a sorted list. Both ray calls
 * start from the same RayHits output, in which no order is assumed, so they agree on what counts
 * as a hit.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/detail/Simulation.h"

namespace engine {

namespace {
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), simulation_(std::make_unique<detail::Simulation>(world)) {}

// Defined here because unique_ptr needs the complete Simulation type to delete it, and the header
// only declares it.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
  btVector3 g = simulation_->gravity();
  return {g.x(), g.y(), g.z()};
}

void PhysicsWorld::setGravity(const Vector3& g) { simulation_->setGravity(ToBt(g)); }

void PhysicsWorld::AfterFixedUpdate() { simulation_->Step(world_.time().fixedDeltaTime()); }

void PhysicsWorld::SyncTransforms() { simulation_->Sync(); }

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
  std::vector<RaycastHit> hits;
  simulation_->RayHits(origin, direction, maxDistance, layerMask, hitTriggers, hits);
  // On a miss the caller's hit keeps its old contents.
  if (hits.empty()) return false;
  // Among equal distances the first in the list wins, which is also the one RaycastAll's stable
  // sort puts first.
  auto nearest = std::min_element(hits.begin(), hits.end(),
                                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  if (hit) *hit = *nearest;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, bool hitTriggers) {
  std::vector<RaycastHit> hits;
  simulation_->RayHits(origin, direction, maxDistance, layerMask, hitTriggers, hits);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   bool hitTriggers) {
  return simulation_->OverlapSphere(center, radius, layerMask, hitTriggers);
}

int PhysicsWorld::simulatedObjectCount() const { return simulation_->objectCount(); }

}  // namespace engine

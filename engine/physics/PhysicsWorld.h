#pragma once
// The simulation of one world. It comes into being with the world's first collider or body and
// steps once per fixed step, after every component's FixedUpdate; contact and trigger callbacks
// of that step are delivered right after it.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace detail {
class Simulation;
}

class PhysicsWorld final : public WorldService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector3 gravity() const;
  void setGravity(const Vector3& g);

  void AfterFixedUpdate() override;
  void SyncTransforms();

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
               bool hitTriggers);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, bool hitTriggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers);

  // Objects in the Bullet world: one per body and one per collider that is not part of a body's
  // solid shape. For tests and the debug overlay.
  int simulatedObjectCount() const;

  detail::Simulation& simulation() { return *simulation_; }

 private:
  World& world_;
  std::unique_ptr<detail::Simulation> simulation_;
};

}  // namespace engine

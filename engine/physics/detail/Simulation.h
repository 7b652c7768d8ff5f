#pragma once
// The Bullet side of one world's physics: the Bullet world, our tables of colliders and bodies
// (each Bullet object's user slot holds an index into them, never a pointer), the record of which
// pairs touch, and the delivery of contact and trigger callbacks once a step is over.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Bullet.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::detail {

class Simulation {
 public:
  explicit Simulation(World& world);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Components join when enabled on an active object and leave when disabled, deactivated or
  // destroyed. They are placed (shape, body, pose) at the next Sync.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  // A body's settings changed (mass, kinematic, gravity, constraints, sleep).
  void Changed(Rigidbody& body);
  btRigidBody* BulletBody(const Rigidbody& body) const;

  btVector3 gravity() const { return gravity_; }
  void setGravity(const btVector3& g);

  // Scene to Bullet: attachments, shapes, and the poses of everything the scene moved.
  void Sync();
  // One physics step of `dt` seconds, then its callbacks.
  void Step(float dt);

  void RayHits(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool hitTriggers,
               std::vector<RaycastHit>& out);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers);
  int objectCount() const;

 private:
  struct ColliderRec;
  struct BodyRec;
  struct SweepHit;
  struct Event;
  class PairFilter;
  class SweepCollector;
  struct PairKey {
    ObjectId lo, hi;
    bool operator<(const PairKey& o) const;
  };
  struct PairRec {
    Handle<Collider> a, b;
    bool trigger = false;
    int64_t created = 0;
    int64_t lastSeen = -1;  // the last step the manifolds showed the pair touching
    int64_t swept = -1;     // the last step a swept move struck it
  };

  static PairKey KeyOf(const Collider& a, const Collider& b);
  bool Stale(const ColliderRec& rec, const Collider& c) const;
  int FindBody(const Collider& collider) const;
  int BodyOf(const btCollisionObject* object) const;
  Collider* ColliderAt(const btCollisionObject* object, int child) const;
  Vector3 VelocityOf(const Collider& collider) const;

  void Detach(int slot);
  void Attach(int slot, int body, bool trigger);
  void PlaceStandalone(ColliderRec& rec, const Collider& collider);
  void Rebuild(int slot, const Vector3& pos, const Quaternion& rot);
  void ApplyMotion(BodyRec& body);
  void Teleport(BodyRec& body, const Vector3& pos, const Quaternion& rot);
  void DropPairsOf(ObjectId collider);

  void MoveBodies(float dt, std::vector<SweepHit>& hits);
  void Sweep(int slot, const btTransform& from, const btTransform& to, std::vector<SweepHit>& hits);
  void AfterStep();
  std::vector<Event> CollectEvents(const std::vector<SweepHit>& swept);
  void Deliver(const std::vector<Event>& events);

  World& world_;
  btVector3 gravity_{0, -9.81f, 0};
  int64_t step_ = 0;
  uint64_t syncedAt_ = 0;   // the world's transform clock at the last sync
  bool resyncAll_ = false;  // a body came or went: every collider may belong elsewhere now

  // Built in this order, torn down in reverse (see the destructor).
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<PairFilter> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  std::vector<std::unique_ptr<ColliderRec>> colliders_;
  std::vector<int> freeColliders_;
  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<int> freeBodies_;
  // Shapes a body's compound may still point at until that compound is rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retired_;
  std::map<PairKey, PairRec> pairs_;
};

}  // namespace engine::detail

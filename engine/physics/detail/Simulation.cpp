#include "engine/physics/detail/Simulation.h"


#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/detail/Shapes.h"

namespace engine::detail {

namespace {

// What a Bullet object's second user slot says its first one indexes.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// A collider that has not been placed since it joined (or since its body left).
constexpr int kUnassigned = -2;
// A solid pair starts touching within this gap: Bullet keeps contact points a hair apart, and a
// resting body settles by about this much from step to step.
constexpr float kContactOffset = 0.005f;
constexpr float kMinMass = 1e-7f;
// Rays reach this far at most, so an endless ray still gives Bullet's broadphase a segment.
constexpr float kMaxRayLength = 1e6f;

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
btTransform Offset(const btVector3& p) { return btTransform(btQuaternion::getIdentity(), p); }

bool Frozen(RigidbodyConstraints set, RigidbodyConstraints flag) { return HasAll(set, flag); }

btVector3 LinearFactor(RigidbodyConstraints c) {
  return {Frozen(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          Frozen(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          Frozen(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactor(RigidbodyConstraints c) {
  return {Frozen(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          Frozen(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          Frozen(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Scene data gives drag as the game's designers know it (velocity divided by 1 + drag * dt each
// step); Bullet damps by (1 - d)^dt. This is the d that slows the same per step.
float BulletDamping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return Mathf::Clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

// A body's shapes sit in a compound, and Bullet's compound drops a child's contacts the moment
// the child's box stops overlapping the other object's, with no slack: a ball resting a hair
// above the ground lost its contact, fell for a step and hopped. Our shapes' boxes get the same
// slack the broadphase gives whole objects.
template <class Base>
class Padded final : public Base {
 public:
  using Base::Base;
  void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
    Base::getAabb(t, lo, hi);
    btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= pad;
    hi += pad;
  }
};

std::unique_ptr<btConvexShape> MakeShape(const ShapeSize& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      // Bullet trims its margin to a tenth of the thinnest side, so a thin target face keeps its thickness.
      return std::make_unique<Padded<btBoxShape>>(ToBt(s.halfExtents));
    case ShapeKind::Sphere: return std::make_unique<Padded<btSphereShape>>(s.radius);
    case ShapeKind::Capsule:
      if (s.halfSegment <= 0) return std::make_unique<Padded<btSphereShape>>(s.radius);
      if (s.axis == 0) return std::make_unique<Padded<btCapsuleShapeX>>(s.radius, 2 * s.halfSegment);
      if (s.axis == 2) return std::make_unique<Padded<btCapsuleShapeZ>>(s.radius, 2 * s.halfSegment);
      return std::make_unique<Padded<btCapsuleShape>>(s.radius, 2 * s.halfSegment);
  }
  return std::make_unique<Padded<btSphereShape>>(s.radius);
}

float SmallestExtent(const ShapeSize& s) {
  if (s.kind == ShapeKind::Box) return std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z));
  return s.radius;
}

// The collider's shape centre relative to its body's frame (the body object's position and
// rotation, without scale), built from local values only so that it reads the same every step
// while nothing in between moves.
void LocalInBody(const Collider& c, const Transform& body, Vector3& pos, Quaternion& rot) {
  Vector3 p = c.shapeDesc().center;
  Quaternion q;
  for (const Transform* t = &c.transform(); t && t != &body; t = t->parent()) {
    p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
    q = t->localRotation() * q;
  }
  pos = Vector3::Scale(body.lossyScale(), p);
  rot = q;
}

bool Present(const Collider& c) {
  return !c.destroyPending() && !c.gameObject().destroyPending() && c.gameObject().activeInHierarchy();
}

bool Receives(const GameObject& g) { return !g.destroyPending() && g.activeInHierarchy(); }

}  // namespace

// ---- records ------------------------------------------------------------------------------

struct Simulation::ColliderRec {
  Handle<Collider> handle;
  ObjectId id;
  int body = kUnassigned;  // the body it moves with; -1 for none
  bool trigger = false;
  ShapeSize size;
  std::unique_ptr<btConvexShape> shape;
  // Every collider but a body's solid ones is a Bullet object of its own: static colliders, and
  // triggers (a trigger on a body follows it; Bullet's contact response is per object, not per
  // child shape, so it cannot sit in the body's compound).
  std::unique_ptr<btCollisionObject> object;
  Vector3 placedPos;  // where `object` was last put
  Quaternion placedRot;
  Vector3 localPos;  // body members: pose relative to the body's frame
  Quaternion localRot;
  bool synced = false;  // placed at least once
  bool stale = false;   // within a sync: it changed since the last one
  bool solidMember() const { return body >= 0 && !trigger; }
  btTransform local() const { return Pose(localPos, localRot); }
};

struct Simulation::BodyRec {
  Handle<Rigidbody> handle;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::vector<int> solids;    // collider slots
  std::vector<int> children;  // collider slot of each compound child, as last built
  std::vector<int> triggers;
  btVector3 com{0, 0, 0};           // centre of mass in the body's frame
  btVector3 unitInertia{1, 1, 1};   // diagonal inertia for a mass of 1
  bool dirty = true;
  bool inWorld = false;
  Vector3 writtenPos;  // the object's pose as we last left it; anything else is a teleport
  Quaternion writtenRot;
  // Within a step.
  bool moved = false;
  btVector3 keptVelocity{0, 0, 0};
  btVector3 keptAngular{0, 0, 0};
  btVector3 preVelocity{0, 0, 0};
  btTransform preStep = btTransform::getIdentity();
};

struct Simulation::SweepHit {
  Handle<Collider> self, other;
  float fraction;  // of the way along the move
  bool leaving;    // the move left `other` here, rather than met it
  Vector3 point;
  Vector3 normal;  // pointing from the struck collider towards the mover
  Vector3 velocity;
};

struct Simulation::Event {
  enum class Kind { Collision, TriggerEnter, TriggerExit } kind;
  Handle<Collider> a, b;
  std::vector<ContactPoint> onA, onB;  // each side's view: the point on the other, normal towards itself
  Vector3 velocityA, velocityB;
  float at = 0;  // when in the step it happened, 0 to 1, for ordering the step's callbacks
};

bool Simulation::PairKey::operator<(const PairKey& o) const {
  return std::tie(lo.index, lo.generation, hi.index, hi.generation) <
         std::tie(o.lo.index, o.lo.generation, o.hi.index, o.hi.generation);
}

Simulation::PairKey Simulation::KeyOf(const Collider& a, const Collider& b) {
  ObjectId x = a.id(), y = b.id();
  if (std::tie(y.index, y.generation) < std::tie(x.index, x.generation)) std::swap(x, y);
  return {x, y};
}

// Only pairs with a body on at least one side, and never a body with itself, ever reach the
// narrow phase: two static colliders never report, and a body's own trigger does not trip on it.
class Simulation::PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const Simulation& sim) : sim_(sim) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    int a = sim_.BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    int b = sim_.BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a < 0 && b < 0) return false;
    return a != b;
  }

 private:
  const Simulation& sim_;
};

// Every object a swept shape meets on its way, not just the first: a fast arrow may cross the
// other shooter's target before its own.
class Simulation::SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  struct Hit {
    const btCollisionObject* object;
    int child;
    float fraction;
    btVector3 point, normal;
  };
  SweepCollector(const Simulation& sim, int self) : sim_(sim), self_(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return sim_.BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != self_;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    hits.push_back({r.m_hitCollisionObject, child, r.m_hitFraction, r.m_hitPointLocal, n});
    // m_closestHitFraction stays 1, so objects further along are still tested.
    return m_closestHitFraction;
  }
  std::vector<Hit> hits;

 private:
  const Simulation& sim_;
  int self_;
};

// ---- building and teardown ----------------------------------------------------------------

Simulation::Simulation(World& world) : world_(world) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  filter_ = std::make_unique<PairFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
  dynamics_->setGravity(gravity_);
  dynamics_->setForceUpdateAllAabbs(false);
}

Simulation::~Simulation() {
  for (auto& b : bodies_) {
    if (!b) continue;
    if (b->inWorld) dynamics_->removeRigidBody(b->rb.get());
    if (Rigidbody* r = b->handle.get()) r->slot_ = -1;
  }
  for (auto& c : colliders_) {
    if (!c) continue;
    if (c->object) dynamics_->removeCollisionObject(c->object.get());
    if (Collider* col = c->handle.get()) col->slot_ = -1;
  }
  dynamics_.reset();
  solver_.reset();
  broadphase_.reset();
  filter_.reset();
  dispatcher_.reset();
  config_.reset();
  bodies_.clear();  // compounds before the shapes they point at
  colliders_.clear();
  retired_.clear();
}

template <class T>
static int Allocate(std::vector<std::unique_ptr<T>>& table, std::vector<int>& freeSlots) {
  if (!freeSlots.empty()) {
    int slot = freeSlots.back();
    freeSlots.pop_back();
    table[static_cast<size_t>(slot)] = std::make_unique<T>();
    return slot;
  }
  table.push_back(std::make_unique<T>());
  return static_cast<int>(table.size() - 1);
}

void Simulation::Add(Collider& c) {
  if (c.slot_ >= 0) return;
  int slot = Allocate(colliders_, freeColliders_);
  ColliderRec& rec = *colliders_[static_cast<size_t>(slot)];
  rec.handle = Handle<Collider>(&c);
  rec.id = c.id();
  c.slot_ = slot;
}

void Simulation::Remove(Collider& c) {
  if (c.slot_ < 0) return;
  int slot = c.slot_;
  ColliderRec& rec = *colliders_[static_cast<size_t>(slot)];
  Detach(slot);
  DropPairsOf(rec.id);
  if (rec.shape) retired_.push_back(std::move(rec.shape));
  colliders_[static_cast<size_t>(slot)].reset();
  freeColliders_.push_back(slot);
  c.slot_ = -1;
}

void Simulation::Add(Rigidbody& r) {
  if (r.slot_ >= 0) return;
  int slot = Allocate(bodies_, freeBodies_);
  BodyRec& b = *bodies_[static_cast<size_t>(slot)];
  b.handle = Handle<Rigidbody>(&r);
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(std::max(r.mass_, kMinMass), nullptr, b.compound.get(),
                                                btVector3(1, 1, 1));
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(slot);
  b.rb->setUserIndex2(kBodyObject);
  // Our own Sleep() stands in for Bullet's: a body Bullet put to sleep would miss the contacts of
  // a swept arrow.
  b.rb->forceActivationState(DISABLE_DEACTIVATION);
  b.rb->setSleepingThresholds(0, 0);
  b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.rb->setLinearVelocity(ToBt(r.velocity_));
  b.rb->setAngularVelocity(ToBt(r.angularVelocity_));
  r.slot_ = slot;
  resyncAll_ = true;
}

void Simulation::Remove(Rigidbody& r) {
  if (r.slot_ < 0) return;
  int slot = r.slot_;
  BodyRec& b = *bodies_[static_cast<size_t>(slot)];
  r.velocity_ = FromBt(b.rb->getLinearVelocity());
  r.angularVelocity_ = FromBt(b.rb->getAngularVelocity());
  std::vector<int> members = b.solids;
  members.insert(members.end(), b.triggers.begin(), b.triggers.end());
  // Its colliders stay in the scene and are placed again at the next sync, as static ones or as
  // part of a body further up.
  for (int m : members) {
    DropPairsOf(colliders_[static_cast<size_t>(m)]->id);
    Detach(m);
  }
  if (b.inWorld) dynamics_->removeRigidBody(b.rb.get());
  bodies_[static_cast<size_t>(slot)].reset();
  freeBodies_.push_back(slot);
  r.slot_ = -1;
  resyncAll_ = true;
}

btRigidBody* Simulation::BulletBody(const Rigidbody& r) const {
  if (r.slot_ < 0 || static_cast<size_t>(r.slot_) >= bodies_.size()) return nullptr;
  const auto& b = bodies_[static_cast<size_t>(r.slot_)];
  return b ? b->rb.get() : nullptr;
}

void Simulation::Changed(Rigidbody& r) {
  if (r.slot_ < 0) return;
  ApplyMotion(*bodies_[static_cast<size_t>(r.slot_)]);
}

void Simulation::setGravity(const btVector3& g) {
  gravity_ = g;
  dynamics_->setGravity(g);
  for (auto& b : bodies_)
    if (b) ApplyMotion(*b);
}

int Simulation::objectCount() const { return dynamics_->getNumCollisionObjects(); }

// ---- lookups ------------------------------------------------------------------------------

int Simulation::FindBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (auto* r = dynamic_cast<const Rigidbody*>(comp.get()); r && r->slot_ >= 0) return r->slot_;
  return -1;
}

int Simulation::BodyOf(const btCollisionObject* o) const {
  int i = o->getUserIndex();
  if (i < 0) return -1;
  if (o->getUserIndex2() == kBodyObject) return i;
  if (o->getUserIndex2() == kColliderObject && static_cast<size_t>(i) < colliders_.size() &&
      colliders_[static_cast<size_t>(i)])
    return std::max(-1, colliders_[static_cast<size_t>(i)]->body);
  return -1;
}

Collider* Simulation::ColliderAt(const btCollisionObject* o, int child) const {
  size_t i = static_cast<size_t>(o->getUserIndex());
  if (o->getUserIndex() < 0) return nullptr;
  if (o->getUserIndex2() == kColliderObject)
    return i < colliders_.size() && colliders_[i] ? colliders_[i]->handle.get() : nullptr;
  if (o->getUserIndex2() != kBodyObject || i >= bodies_.size() || !bodies_[i]) return nullptr;
  const BodyRec& b = *bodies_[i];
  if (child < 0 && b.children.size() == 1) child = 0;
  if (child < 0 || static_cast<size_t>(child) >= b.children.size()) return nullptr;
  size_t c = static_cast<size_t>(b.children[static_cast<size_t>(child)]);
  if (c >= colliders_.size() || !colliders_[c] || colliders_[c]->body != static_cast<int>(i)) return nullptr;
  return colliders_[c]->handle.get();
}

Vector3 Simulation::VelocityOf(const Collider& c) const {
  if (c.slot_ < 0) return {};
  int body = colliders_[static_cast<size_t>(c.slot_)]->body;
  if (body < 0 || !bodies_[static_cast<size_t>(body)]) return {};
  return FromBt(bodies_[static_cast<size_t>(body)]->preVelocity);
}

// ---- placing colliders and bodies ---------------------------------------------------------

void Simulation::Detach(int slot) {
  ColliderRec& rec = *colliders_[static_cast<size_t>(slot)];
  if (rec.object) {
    dynamics_->removeCollisionObject(rec.object.get());
    rec.object.reset();
  }
  if (rec.body >= 0 && bodies_[static_cast<size_t>(rec.body)]) {
    BodyRec& b = *bodies_[static_cast<size_t>(rec.body)];
    std::erase(b.solids, slot);
    std::erase(b.triggers, slot);
    if (!rec.trigger) b.dirty = true;
  }
  rec.body = kUnassigned;
}

void Simulation::Attach(int slot, int body, bool trigger) {
  ColliderRec& rec = *colliders_[static_cast<size_t>(slot)];
  rec.body = body;
  rec.trigger = trigger;
  if (body >= 0) {
    BodyRec& b = *bodies_[static_cast<size_t>(body)];
    if (!trigger) {
      b.solids.push_back(slot);
      b.dirty = true;
      return;
    }
    b.triggers.push_back(slot);
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(rec.shape.get());
  object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  object->setUserIndex(slot);
  object->setUserIndex2(kColliderObject);
  // A collider of no body is asleep to Bullet, so that its step leaves the box of one that stands
  // still; we renew the box when we move it. Its pairs with bodies, and with the triggers that ride
  // on them, are still tested: those never sleep.
  if (body < 0) object->forceActivationState(ISLAND_SLEEPING);
  rec.object = std::move(object);
  if (Collider* c = rec.handle.get()) PlaceStandalone(rec, *c);
  dynamics_->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void Simulation::PlaceStandalone(ColliderRec& rec, const Collider& c) {
  const Transform& t = c.transform();
  Vector3 pos = t.TransformPoint(c.shapeDesc().center);
  Quaternion rot = t.rotation();
  if (pos == rec.placedPos && rot == rec.placedRot && rec.object->getBroadphaseHandle()) return;
  rec.placedPos = pos;
  rec.placedRot = rot;
  btTransform pose = Pose(pos, rot);
  rec.object->setWorldTransform(pose);
  rec.object->setInterpolationWorldTransform(pose);
}

void Simulation::Rebuild(int slot, const Vector3& pos, const Quaternion& rot) {
  BodyRec& b = *bodies_[static_cast<size_t>(slot)];
  if (b.inWorld) {
    // Out of the world first: that drops Bullet's pairs, whose algorithms point at the old children.
    dynamics_->removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
  float total = 0;
  btVector3 weighted(0, 0, 0);
  for (int m : b.solids) {
    const ColliderRec& rec = *colliders_[static_cast<size_t>(m)];
    float v = Volume(rec.size);
    total += v;
    weighted += ToBt(rec.localPos) * v;
  }
  b.com = total > 0 ? weighted / total : btVector3(0, 0, 0);

  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
  btVector3 inertia(0, 0, 0);
  float smallest = 0;
  b.children = b.solids;
  for (int m : b.solids) {
    const ColliderRec& rec = *colliders_[static_cast<size_t>(m)];
    btTransform t = rec.local();
    t.setOrigin(t.getOrigin() - b.com);
    compound->addChildShape(t, rec.shape.get());
    // Each child's share of a unit mass goes by its volume; its inertia is turned into the body's
    // axes and moved to the centre of mass. Products of inertia are left out.
    float share = Volume(rec.size) / total;
    btVector3 own;
    rec.shape->calculateLocalInertia(share, own);
    const btMatrix3x3& r = t.getBasis();
    const btVector3& d = t.getOrigin();
    for (int i = 0; i < 3; ++i) {
      float turned = r[i][0] * r[i][0] * own[0] + r[i][1] * r[i][1] * own[1] + r[i][2] * r[i][2] * own[2];
      inertia[i] += turned + share * (d.length2() - d[i] * d[i]);
    }
    float e = SmallestExtent(rec.size);
    smallest = smallest == 0 ? e : std::min(smallest, e);
  }
  if (b.solids.empty()) inertia = btVector3(1, 1, 1) / 6.0f;  // a unit cube's
  for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-6f);
  b.unitInertia = inertia;
  b.rb->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  ApplyMotion(b);
  // Bullet's continuous collision keeps fast dynamic bodies from passing through things between
  // steps; moved bodies are swept by us instead.
  b.rb->setCcdMotionThreshold(smallest);
  b.rb->setCcdSweptSphereRadius(smallest * 0.9f);
  btTransform at = Pose(pos, rot) * Offset(b.com);
  b.rb->setWorldTransform(at);
  b.rb->setInterpolationWorldTransform(at);
  b.writtenPos = pos;
  b.writtenRot = rot;
  dynamics_->addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.rb->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
  b.dirty = false;
}

void Simulation::ApplyMotion(BodyRec& b) {
  Rigidbody* r = b.handle.get();
  if (!r) return;
  btRigidBody& rb = *b.rb;
  // Kinematic, asleep or moved this step: the scene places it and Bullet only lets it push.
  bool driven = r->isKinematic_ || r->sleeping_ || b.moved;
  float mass = std::max(r->mass_, kMinMass);
  if (driven)
    rb.setMassProps(0, btVector3(0, 0, 0));
  else
    rb.setMassProps(mass, b.unitInertia * mass);
  // setMassProps marks a massless body static; ours are kinematic, which Bullet still steps.
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (driven) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  rb.setLinearFactor(LinearFactor(r->constraints_));
  rb.setAngularFactor(AngularFactor(r->constraints_));
  rb.setGravity(r->useGravity_ ? gravity_ : btVector3(0, 0, 0));
  if (r->sleeping_) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
}

void Simulation::Teleport(BodyRec& b, const Vector3& pos, const Quaternion& rot) {
  btTransform at = Pose(pos, rot) * Offset(b.com);
  b.rb->setWorldTransform(at);
  b.rb->setInterpolationWorldTransform(at);
  b.writtenPos = pos;
  b.writtenRot = rot;
  Rigidbody* r = b.handle.get();
  if (r && r->sleeping_) {
    r->sleeping_ = false;
    ApplyMotion(b);
  }
}

void Simulation::DropPairsOf(ObjectId id) {
  std::erase_if(pairs_, [&](const auto& kv) { return kv.first.lo == id || kv.first.hi == id; });
}

bool Simulation::Stale(const ColliderRec& rec, const Collider& c) const {
  return resyncAll_ || !rec.synced || c.changedAt_ > syncedAt_ || c.transform().ChangedSince(syncedAt_);
}

void Simulation::Sync() {
  // Only what moved, turned, scaled, re-parented or changed shape since the last sync is read
  // again; a range full of still colliders costs nothing here.
  for (size_t slot = 0; slot < colliders_.size(); ++slot) {
    ColliderRec* rec = colliders_[slot].get();
    if (!rec) continue;
    Collider* c = rec->handle.get();
    rec->stale = c && Stale(*rec, *c);
    if (!rec->stale) continue;
    ShapeSize size = ScaledSize(*c);
    int body = FindBody(*c);
    bool trigger = c->isTrigger();
    bool place = body != rec->body || trigger != rec->trigger;
    bool reshape = !rec->shape || !(size == rec->size);
    if (!place && !reshape) continue;
    // A collider that changes body or kind is a new participant: its old touches are forgotten.
    if (place) DropPairsOf(rec->id);
    Detach(static_cast<int>(slot));
    if (reshape) {
      if (rec->shape) retired_.push_back(std::move(rec->shape));
      rec->shape = MakeShape(size);
      rec->size = size;
    }
    Attach(static_cast<int>(slot), body, trigger);
  }

  for (size_t slot = 0; slot < bodies_.size(); ++slot) {
    BodyRec* b = bodies_[slot].get();
    if (!b) continue;
    Rigidbody* r = b->handle.get();
    if (!r) continue;
    const Transform& t = r->transform();
    bool moved = b->dirty || !b->inWorld || resyncAll_ || t.ChangedSince(syncedAt_);
    for (int m : b->solids) {
      ColliderRec& rec = *colliders_[static_cast<size_t>(m)];
      Collider* c = rec.handle.get();
      if (!c || !rec.stale) continue;
      moved = true;
      Vector3 p;
      Quaternion q;
      LocalInBody(*c, t, p, q);
      if (p != rec.localPos || q != rec.localRot) {
        rec.localPos = p;
        rec.localRot = q;
        b->dirty = true;
      }
    }
    for (int m : b->triggers) {
      ColliderRec& rec = *colliders_[static_cast<size_t>(m)];
      if (Collider* c = rec.handle.get(); c && rec.stale) LocalInBody(*c, t, rec.localPos, rec.localRot);
    }
    if (!moved) continue;
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    if (b->dirty)
      Rebuild(static_cast<int>(slot), pos, rot);
    else if (pos != b->writtenPos || rot != b->writtenRot)
      Teleport(*b, pos, rot);
  }

  for (auto& rec : colliders_) {
    if (!rec || !rec->stale) continue;
    if (Collider* c = rec->handle.get(); c && rec->object) {
      PlaceStandalone(*rec, *c);
      dynamics_->updateSingleAabb(rec->object.get());
    }
    rec->synced = true;
    rec->stale = false;
  }
  retired_.clear();
  syncedAt_ = world_.transformClock();
  resyncAll_ = false;
  dynamics_->updateAabbs();  // the bodies'; colliders standing alone got theirs above
}

// ---- the step -----------------------------------------------------------------------------

void Simulation::MoveBodies(float dt, std::vector<SweepHit>& hits) {
  for (size_t slot = 0; slot < bodies_.size(); ++slot) {
    BodyRec* b = bodies_[slot].get();
    if (!b) continue;
    Rigidbody* r = b->handle.get();
    if (!r || (!r->movePosition_ && !r->moveRotation_)) continue;
    Transform& t = r->transform();
    Vector3 fromPos = t.position(), toPos = r->movePosition_.value_or(fromPos);
    Quaternion fromRot = t.rotation(), toRot = r->moveRotation_.value_or(fromRot).normalized();
    r->movePosition_.reset();
    r->moveRotation_.reset();
    bool wasAsleep = r->sleeping_;
    r->sleeping_ = false;
    b->moved = true;
    b->keptVelocity = wasAsleep ? btVector3(0, 0, 0) : b->rb->getLinearVelocity();
    b->keptAngular = wasAsleep ? btVector3(0, 0, 0) : b->rb->getAngularVelocity();
    b->preVelocity = ToBt((toPos - fromPos) / dt);
    btTransform from = Pose(fromPos, fromRot), to = Pose(toPos, toRot);
    Sweep(static_cast<int>(slot), from, to, hits);
    // Bullet takes the body as moving from `from` to `to` over the step, so it pushes what is in
    // the way at that speed.
    b->rb->setInterpolationWorldTransform(from * Offset(b->com));
    b->rb->setWorldTransform(to * Offset(b->com));
    dynamics_->updateSingleAabb(b->rb.get());
    t.SetPositionAndRotation(toPos, toRot);
    b->writtenPos = t.position();
    b->writtenRot = t.rotation();
    for (int m : b->triggers) {
      ColliderRec& rec = *colliders_[static_cast<size_t>(m)];
      if (Collider* c = rec.handle.get(); c && rec.object) {
        PlaceStandalone(rec, *c);
        dynamics_->updateSingleAabb(rec.object.get());
      }
    }
  }
}

void Simulation::Sweep(int slot, const btTransform& from, const btTransform& to, std::vector<SweepHit>& hits) {
  BodyRec& b = *bodies_[static_cast<size_t>(slot)];
  std::vector<int> members = b.solids;
  members.insert(members.end(), b.triggers.begin(), b.triggers.end());
  Vector3 velocity = FromBt(b.preVelocity);
  for (int m : members) {
    const ColliderRec& rec = *colliders_[static_cast<size_t>(m)];
    Collider* self = rec.handle.get();
    if (!self || !rec.shape) continue;
    btTransform a = from * rec.local(), z = to * rec.local();
    if (a.getOrigin() == z.getOrigin() && a.getBasis() == z.getBasis()) continue;
    SweepCollector met(*this, slot);
    dynamics_->convexSweepTest(rec.shape.get(), a, z, met, 0);
    btVector3 travel = z.getOrigin() - a.getOrigin();
    for (const auto& h : met.hits) {
      Collider* other = ColliderAt(h.object, h.child);
      if (!other) continue;
      btVector3 n = h.normal;
      if (n.dot(travel) > 0) n = -n;
      if (n.length2() > 0) n.normalize();
      hits.push_back({Handle<Collider>(self), Handle<Collider>(other), h.fraction, false, FromBt(h.point), FromBt(n),
                      velocity});
    }
    // A sweep only reports what it runs into. What the move came out of, and when, is what the
    // same move run backwards runs into.
    SweepCollector left(*this, slot);
    dynamics_->convexSweepTest(rec.shape.get(), z, a, left, 0);
    for (const auto& h : left.hits)
      if (Collider* other = ColliderAt(h.object, h.child))
        hits.push_back({Handle<Collider>(self), Handle<Collider>(other), 1 - h.fraction, true, {}, {}, velocity});
  }
}

void Simulation::Step(float dt) {
  if (dt <= 0) return;
  ++step_;
  Sync();
  std::vector<SweepHit> swept;
  MoveBodies(dt, swept);
  for (auto& b : bodies_) {
    if (!b || !b->handle) continue;
    ApplyMotion(*b);
    const Rigidbody& r = *b->handle.get();
    b->rb->setDamping(BulletDamping(r.drag_, dt), BulletDamping(r.angularDrag_, dt));
    if (!b->moved) b->preVelocity = b->rb->getLinearVelocity();
    b->preStep = b->rb->getWorldTransform();
  }
  dynamics_->stepSimulation(dt, 0, dt);
  AfterStep();
  std::vector<Event> events = CollectEvents(swept);
  Deliver(events);
}

void Simulation::AfterStep() {
  for (auto& b : bodies_) {
    if (!b || !b->handle) continue;
    Rigidbody& r = *b->handle.get();
    btRigidBody& rb = *b->rb;
    if (b->moved) {
      b->moved = false;
      if (!r.isKinematic_) {
        // A moved dynamic body comes out of the step as it went in, only elsewhere.
        rb.setLinearVelocity(b->keptVelocity);
        rb.setAngularVelocity(b->keptAngular);
      }
      ApplyMotion(*b);
      continue;
    }
    if (r.isKinematic_ || r.sleeping_) continue;
    if (r.constraints_ != RigidbodyConstraints::None) {
      // The solver lets frozen axes creep a little; they are put back exactly.
      btTransform t = rb.getWorldTransform();
      btVector3 o = t.getOrigin(), v = rb.getLinearVelocity(), w = rb.getAngularVelocity();
      btVector3 lin = LinearFactor(r.constraints_), ang = AngularFactor(r.constraints_);
      for (int i = 0; i < 3; ++i) {
        if (lin[i] == 0) {
          o[i] = b->preStep.getOrigin()[i];
          v[i] = 0;
        }
        if (ang[i] == 0) w[i] = 0;
      }
      t.setOrigin(o);
      if (HasAll(r.constraints_, RigidbodyConstraints::FreezeRotation)) t.setBasis(b->preStep.getBasis());
      rb.setWorldTransform(t);
      rb.setInterpolationWorldTransform(t);
      rb.setLinearVelocity(v);
      rb.setAngularVelocity(w);
    }
    btTransform pose = rb.getWorldTransform() * Offset(-b->com);
    Transform& t = r.transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    b->writtenPos = t.position();
    b->writtenRot = t.rotation();
  }
}

// ---- contacts and triggers ----------------------------------------------------------------

std::vector<Simulation::Event> Simulation::CollectEvents(const std::vector<SweepHit>& swept) {
  using Kind = Event::Kind;
  std::vector<Event> events;
  std::map<PairKey, float> leftAt;

  for (const SweepHit& h : swept) {
    if (!h.leaving) continue;
    Collider* a = h.self.get();
    Collider* b = h.other.get();
    if (!a || !b) continue;
    float& at = leftAt.try_emplace(KeyOf(*a, *b), 0.0f).first->second;
    at = std::max(at, h.fraction);
  }
  for (const SweepHit& h : swept) {
    if (h.leaving) continue;
    Collider* a = h.self.get();
    Collider* b = h.other.get();
    if (!a || !b || !Present(*a) || !Present(*b)) continue;
    bool trigger = a->isTrigger() || b->isTrigger();
    PairKey key = KeyOf(*a, *b);
    if (auto it = pairs_.find(key); it != pairs_.end()) {
      if (!trigger) it->second.swept = step_;
      continue;
    }
    pairs_.emplace(key, PairRec{h.self, h.other, trigger, step_, -1, step_});
    Event e{trigger ? Kind::TriggerEnter : Kind::Collision, h.self, h.other, {}, {}, h.velocity, VelocityOf(*b),
            h.fraction};
    e.onA.push_back({h.point, h.normal, 0});
    e.onB.push_back({h.point, -h.normal, 0});
    events.push_back(std::move(e));
  }

  struct Seen {
    Handle<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> onA, onB;
  };
  std::map<PairKey, Seen> seen;
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = ColliderAt(m->getBody0(), pt.m_index0);
      Collider* c1 = ColliderAt(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->isTrigger() || c1->isTrigger();
      PairKey key = KeyOf(*c0, *c1);
      bool known = pairs_.count(key) > 0;
      float d = pt.getDistance();
      // Triggers are exact volumes; touching solids have a little slack to start and all of
      // Bullet's contact-keeping distance to go on, so a resting body does not enter again.
      bool counts = trigger ? d <= (known ? kContactOffset : 0.0f) : (known || d <= kContactOffset);
      if (!counts) continue;
      Seen& s = seen[key];
      if (!s.a) {
        s.a = Handle<Collider>(c0);
        s.b = Handle<Collider>(c1);
        s.trigger = trigger;
      }
      bool flip = s.a.get() != c0;
      ContactPoint forC0{FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB), d};
      ContactPoint forC1{FromBt(pt.getPositionWorldOnA()), -FromBt(pt.m_normalWorldOnB), d};
      (flip ? s.onB : s.onA).push_back(forC0);
      (flip ? s.onA : s.onB).push_back(forC1);
    }
  }
  auto deepestFirst = [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; };
  for (auto& [key, s] : seen) {
    if (auto it = pairs_.find(key); it != pairs_.end()) {
      it->second.lastSeen = step_;
      continue;
    }
    Collider* a = s.a.get();
    Collider* b = s.b.get();
    if (!Present(*a) || !Present(*b)) continue;
    pairs_.emplace(key, PairRec{s.a, s.b, s.trigger, step_, step_, -1});
    std::stable_sort(s.onA.begin(), s.onA.end(), deepestFirst);
    std::stable_sort(s.onB.begin(), s.onB.end(), deepestFirst);
    // Bullet only says the pair touches where the step ended.
    events.push_back({s.trigger ? Kind::TriggerEnter : Kind::Collision, s.a, s.b, std::move(s.onA), std::move(s.onB),
                      VelocityOf(*a), VelocityOf(*b), 1.0f});
  }

  for (auto it = pairs_.begin(); it != pairs_.end();) {
    PairRec& p = it->second;
    // A solid struck by a sweep stays touched through the next step, so an arrow that places
    // itself against what it struck does not strike it again.
    if (p.lastSeen == step_ || (!p.trigger && p.swept == step_)) {
      ++it;
      continue;
    }
    if (p.trigger) {
      Collider* a = p.a.get();
      Collider* b = p.b.get();
      if (a && b && Present(*a) && Present(*b)) {
        // Without a swept path, a body that left was put elsewhere when the step began; one that
        // came and went within the step left at its end.
        auto left = leftAt.find(it->first);
        float at = left != leftAt.end() ? left->second : (p.created == step_ ? 1.0f : 0.0f);
        events.push_back({Kind::TriggerExit, p.a, p.b, {}, {}, {}, {}, at});
      }
    }
    it = pairs_.erase(it);
  }

  // Scene code hears a step's touches in the order the moves met them: the arrow is resolved by
  // the first thing it strikes, and zone code sees the zone it left before the one it reached.
  std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
    if (x.at != y.at) return x.at < y.at;
    return x.kind == Event::Kind::TriggerExit && y.kind != Event::Kind::TriggerExit;
  });
  return events;
}

namespace {

// Hands `call` every component of the object in turn, for as long as the object stays active and
// alive: a callback that deactivates or destroys it ends its callbacks for this step.
template <class F>
void Notify(GameObject* target, const char* phase, F&& call) {
  if (!target || !Receives(*target)) return;
  Handle<GameObject> object(target);
  std::vector<Handle<Component>> receivers;
  for (const auto& c : target->components())
    if (c->isBehaviour()) receivers.emplace_back(c.get());
  for (auto& h : receivers) {
    GameObject* g = object.get();
    if (!g || !Receives(*g)) return;
    Component* c = h.get();
    if (!c || c->destroyPending()) continue;
    SafeCall(*c, phase, [&] { call(*c); });
  }
}

}  // namespace

void Simulation::Deliver(const std::vector<Event>& events) {
  using Kind = Event::Kind;
  for (const Event& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? e.a : e.b).get();
      Collider* other = (side == 0 ? e.b : e.a).get();
      if (!self || !other) continue;
      if (e.kind == Kind::TriggerExit && !Present(*other)) continue;
      // The collider's own object hears it, and so does its body's object when that is another.
      GameObject* own = &self->gameObject();
      GameObject* body = nullptr;
      if (Rigidbody* r = self->attachedRigidbody(); r && &r->gameObject() != own) body = &r->gameObject();
      Handle<GameObject> bodyHandle(body);
      Collision collision;
      if (e.kind == Kind::Collision) {
        collision.collider = other;
        collision.gameObject = &other->gameObject();
        collision.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        collision.contacts = side == 0 ? e.onA : e.onB;
      }
      for (GameObject* target : {own, bodyHandle.get()}) {
        if (!target) continue;
        switch (e.kind) {
          case Kind::Collision:
            Notify(target, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(collision); });
            break;
          case Kind::TriggerEnter:
            Notify(target, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*other); });
            break;
          case Kind::TriggerExit:
            Notify(target, "OnTriggerExit", [&](Component& c) {
              if (Present(*other)) c.OnTriggerExit(*other);
            });
            break;
        }
      }
    }
  }
}

// ---- queries ------------------------------------------------------------------------------

namespace {

class RayVisitor : public btCollisionWorld::RayResultCallback {
 public:
  explicit RayVisitor(std::function<void(const btCollisionObject*)> visit) : visit_(std::move(visit)) {}
  // Each object whose box the ray crosses is answered here, exactly, and Bullet's own cast is skipped.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    visit_(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }

 private:
  std::function<void(const btCollisionObject*)> visit_;
};

class BoxVisitor : public btBroadphaseAabbCallback {
 public:
  explicit BoxVisitor(std::function<void(const btCollisionObject*)> visit) : visit_(std::move(visit)) {}
  bool process(const btBroadphaseProxy* proxy) override {
    visit_(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

 private:
  std::function<void(const btCollisionObject*)> visit_;
};

}  // namespace

void Simulation::RayHits(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                         bool hitTriggers, std::vector<RaycastHit>& out) {
  float length = direction.magnitude();
  if (!(length > 1e-12f) || !(maxDistance > 0)) return;
  Sync();
  Vector3 d = direction / length;
  float reach = std::min(maxDistance, kMaxRayLength);
  LayerMask mask(layerMask);
  auto test = [&](Collider* c) {
    if (!c || (c->isTrigger() && !hitTriggers) || !mask.Contains(c->gameObject().layer())) return;
    if (auto hit = RayCast(WorldShapeOf(*c), origin, d, reach))
      out.push_back({origin + d * hit->distance, hit->normal, hit->distance, c});
  };
  RayVisitor visitor([&](const btCollisionObject* o) {
    if (o->getUserIndex2() == kBodyObject) {
      for (size_t i = 0; i < bodies_[static_cast<size_t>(o->getUserIndex())]->children.size(); ++i)
        test(ColliderAt(o, static_cast<int>(i)));
    } else {
      test(ColliderAt(o, -1));
    }
  });
  dynamics_->rayTest(ToBt(origin), ToBt(origin + d * reach), visitor);
}

std::vector<Collider*> Simulation::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                 bool hitTriggers) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  Sync();
  LayerMask mask(layerMask);
  auto test = [&](Collider* c) {
    if (!c || (c->isTrigger() && !hitTriggers) || !mask.Contains(c->gameObject().layer())) return;
    if (OverlapsSphere(WorldShapeOf(*c), center, radius)) out.push_back(c);
  };
  BoxVisitor visitor([&](const btCollisionObject* o) {
    if (o->getUserIndex2() == kBodyObject) {
      for (size_t i = 0; i < bodies_[static_cast<size_t>(o->getUserIndex())]->children.size(); ++i)
        test(ColliderAt(o, static_cast<int>(i)));
    } else {
      test(ColliderAt(o, -1));
    }
  });
  btVector3 r(radius, radius, radius);
  broadphase_->aabbTest(ToBt(center) - r, ToBt(center) + r, visitor);
  return out;
}

}  // namespace engine::detail

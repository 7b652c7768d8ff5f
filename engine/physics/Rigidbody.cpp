/*
 * Holds a body's settings and motion, and passes them to the Bullet body the simulation keeps for
 * it. slot_ separates two states: from 0 up the body is in the simulation and its velocities are
 * read from Bullet, while below 0 the stored fields answer. Setters store their value first, and
 * several then notify the simulation through Changed. Forces go straight to Bullet after waking
 * the body, and are dropped when it is outside the simulation.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Simulation.h"

namespace engine {

const FieldTable& Rigidbody::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("mass", &Rigidbody::mass, &Rigidbody::setMass)
                                      .Add("drag", &Rigidbody::drag, &Rigidbody::setDrag)
                                      .Add("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
                                      .Add("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
                                      .Add("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic);
  return table;
}

namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The caller passes the three flags to test, so the same code serves moving and turning. With
// FreezePositionY set, LinearFree turns (1, 2, 3) into (1, 0, 3).
Vector3 WithoutFrozen(Vector3 v, RigidbodyConstraints c, RigidbodyConstraints fx, RigidbodyConstraints fy,
                      RigidbodyConstraints fz) {
  if (HasAll(c, fx)) v.x = 0;
  if (HasAll(c, fy)) v.y = 0;
  if (HasAll(c, fz)) v.z = 0;
  return v;
}

Vector3 LinearFree(const Vector3& v, RigidbodyConstraints c) {
  using RC = RigidbodyConstraints;
  return WithoutFrozen(v, c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ);
}

Vector3 AngularFree(const Vector3& v, RigidbodyConstraints c) {
  using RC = RigidbodyConstraints;
  return WithoutFrozen(v, c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ);
}

}  // namespace

Rigidbody::~Rigidbody() {
  // Normally gone already (OnDisable); this covers a component torn down without its callbacks.
  if (slot_ >= 0)
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->simulation().Remove(*this);
}

void Rigidbody::OnEnable() { world().Service<PhysicsWorld>().simulation().Add(*this); }

void Rigidbody::OnDisable() {
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->simulation().Remove(*this);
}

detail::Simulation* Rigidbody::simulation() const {
  // Without a slot there is no Bullet body to ask, so null sends the callers to their stored
  // fields.
  if (slot_ < 0) return nullptr;
  auto* physics = world().FindService<PhysicsWorld>();
  return physics ? &physics->simulation() : nullptr;
}

void Rigidbody::Changed() {
  if (auto* sim = simulation()) sim->Changed(*this);
}

void Rigidbody::setMass(float mass) {
  mass_ = mass;
  Changed();
}
void Rigidbody::setDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
void Rigidbody::setAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  Changed();
}
void Rigidbody::setIsKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  Changed();
}
void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  // Both copies of the velocity lose the frozen axes: the stored one, and Bullet's, which forces
  // and contacts may have changed since. Otherwise motion already under way along a newly frozen
  // axis would still be reported.
  velocity_ = LinearFree(velocity_, constraints);
  angularVelocity_ = AngularFree(angularVelocity_, constraints);
  if (btRigidBody* rb = simulation() ? simulation()->BulletBody(*this) : nullptr) {
    rb->setLinearVelocity(ToBt(LinearFree(FromBt(rb->getLinearVelocity()), constraints)));
    rb->setAngularVelocity(ToBt(AngularFree(FromBt(rb->getAngularVelocity()), constraints)));
  }
  Changed();
}

Vector3 Rigidbody::velocity() const {
  if (sleeping_) return {};
  if (auto* sim = simulation()) return FromBt(sim->BulletBody(*this)->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
  velocity_ = LinearFree(v, constraints_);
  // Tests v as given, before frozen axes are removed: zero leaves a sleeping body asleep, while a
  // velocity along a frozen axis alone still wakes it.
  if (v != Vector3::zero()) WakeUp();
  if (auto* sim = simulation()) sim->BulletBody(*this)->setLinearVelocity(ToBt(velocity_));
}

Vector3 Rigidbody::angularVelocity() const {
  if (sleeping_) return {};
  if (auto* sim = simulation()) return FromBt(sim->BulletBody(*this)->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
  angularVelocity_ = AngularFree(w, constraints_);
  if (w != Vector3::zero()) WakeUp();
  if (auto* sim = simulation()) sim->BulletBody(*this)->setAngularVelocity(ToBt(angularVelocity_));
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::setPosition(const Vector3& p) {
  // Writes only the transform; the simulation takes over the new pose at its next sync, which
  // queries and steps do themselves.
  transform().setPosition(p);
  WakeUp();
}

void Rigidbody::setRotation(const Quaternion& q) {
  transform().setRotation(q);
  WakeUp();
}

// Out of the physics world there is nothing to sweep against: the object just goes there.
void Rigidbody::MovePosition(const Vector3& p) {
  if (slot_ < 0)
    transform().setPosition(p);
  else
    movePosition_ = p;
}

// Inside the physics world the target waits in moveRotation_ for the step, and a later call
// replaces it.
void Rigidbody::MoveRotation(const Quaternion& q) {
  if (slot_ < 0)
    transform().setRotation(q);
  else
    moveRotation_ = q;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  auto* sim = simulation();
  // Nothing is saved for later, and returning before WakeUp leaves a sleeping kinematic body
  // asleep.
  if (!sim || isKinematic_) return;
  WakeUp();
  btRigidBody& rb = *sim->BulletBody(*this);
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Bullet divides a force by the mass, so multiplying first cancels it: 10 on a mass of 4
    // becomes a force of 40 and accelerates by 10.
    case ForceMode::Acceleration: rb.applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    // Added to the velocity directly, so mass plays no part. The linear factor drops the axes on
    // which it is 0.
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  auto* sim = simulation();
  if (!sim || isKinematic_) return;
  WakeUp();
  btRigidBody& rb = *sim->BulletBody(*this);
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    // Inverting the inverse inertia tensor gives the inertia itself, which turns the wanted
    // angular acceleration into a torque, as mass does in AddForce.
    case ForceMode::Acceleration: rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
  }
}

void Rigidbody::Sleep() {
  sleeping_ = true;
  // Cleared so that waking does not bring the old motion back from the stored fields.
  velocity_ = {};
  angularVelocity_ = {};
  Changed();
}

void Rigidbody::WakeUp() {
  // Forces call this every time, so a body already awake must not notify the simulation again.
  if (!sleeping_) return;
  sleeping_ = false;
  Changed();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  // Bullet's centre of mass can lie away from the object's origin; outside the simulation the
  // origin stands in for it.
  if (auto* sim = simulation()) return FromBt(sim->BulletBody(*this)->getCenterOfMassPosition());
  return transform().position();
}

}  // namespace engine

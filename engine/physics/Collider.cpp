/*
 * Keeps each collider registered with the physics simulation while it is enabled, and describes
 * its shape from its own settings. The descriptions carry the stored numbers as they are; bounds()
 * works from the world shape, computed anew on each call. A shape change is recorded as a stamp
 * from the world's transform clock.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/Simulation.h"

namespace engine {

const FieldTable& Collider::Fields() {
  static const FieldTable table =
      FieldTable(InheritedFields()).Add("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger);
  return table;
}

const FieldTable& BoxCollider::Fields() {
  // Registered as getter and setter pairs rather than as plain members, so a write through the
  // table goes by way of the setter.
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("center", &BoxCollider::center, &BoxCollider::setCenter)
                                      .Add("size", &BoxCollider::size, &BoxCollider::setSize);
  return table;
}

const FieldTable& SphereCollider::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("center", &SphereCollider::center, &SphereCollider::setCenter)
                                      .Add("radius", &SphereCollider::radius, &SphereCollider::setRadius);
  return table;
}

bool Bounds::Contains(const Vector3& p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes overlap only if their spans meet on all three axes. The comparisons include equality, so
// spans 0 to 1 and 1 to 2 count as meeting at 1.
bool Bounds::Intersects(const Bounds& o) const {
  Vector3 a = min(), b = max(), c = o.min(), d = o.max();
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

Collider::~Collider() {
  // Normally gone already (OnDisable); this covers a component torn down without its callbacks.
  if (slot_ >= 0)
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->simulation().Remove(*this);
}

void Collider::OnEnable() { world().Service<PhysicsWorld>().simulation().Add(*this); }

void Collider::OnDisable() {
  // Unlike OnEnable, this accepts that there may be no physics world, in which case there is
  // nothing to be removed from.
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->simulation().Remove(*this);
}

void Collider::ShapeChanged() { changedAt_ = world().TickTransformClock(); }

// Searches this object first and then its parents, so the nearest enabled body wins. A disabled
// one is passed over and the search goes on upwards; null means no enabled body up to the root.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && r->enabled()) return r;
  return nullptr;
}

Bounds Collider::bounds() const { return detail::BoundsOf(detail::WorldShapeOf(*this)); }

detail::ShapeDesc BoxCollider::shapeDesc() const {
  detail::ShapeDesc s;
  s.kind = detail::ShapeKind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

detail::ShapeDesc SphereCollider::shapeDesc() const {
  detail::ShapeDesc s;
  s.kind = detail::ShapeKind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void CapsuleCollider::setDirection(int axis) {
  // A bad axis, such as 3, leaves the old direction in place and records no shape change.
  if (axis < 0 || axis > 2) {
    Log::Errorf("CapsuleCollider on \"{}\": direction {} is not 0 (x), 1 (y) or 2 (z)", name(), axis);
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

// Sets just the members a capsule uses; size keeps whatever ShapeDesc starts with.
detail::ShapeDesc CapsuleCollider::shapeDesc() const {
  detail::ShapeDesc s;
  s.kind = detail::ShapeKind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

}  // namespace engine

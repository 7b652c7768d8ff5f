#pragma once
// The shapes that touch: a box, a sphere or a capsule on a scene object. Sizes are in the
// object's own units and follow its scale. A collider on an object with a Rigidbody (there or on
// the nearest ancestor that has one) is part of that body; otherwise it stands still where its
// object is, and scene code may move it by moving the object.
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
class Simulation;

enum class ShapeKind { Box, Sphere, Capsule };

// What a collider's fields describe, in its object's own frame and before scale.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center;
  Vector3 size{1, 1, 1};  // box
  float radius = 0.5f;    // sphere, capsule
  float height = 2;       // capsule, end to end
  int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
};
}  // namespace detail

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(const Vector3& p) const;
  bool Intersects(const Bounds& other) const;
};

class Collider : public Component {
  ENGINE_FIELDS()
 public:
  ~Collider() override;

  // A trigger reports overlaps (OnTriggerEnter/Exit) and stops nothing.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
  }

  // The body this collider moves with: the nearest enabled Rigidbody on its object or above.
  Rigidbody* attachedRigidbody() const;
  // The world-space box around the shape as the object stands now.
  Bounds bounds() const;

  virtual detail::ShapeDesc shapeDesc() const = 0;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Collider() = default;
  // Its shape or kind changed: the physics places it again.
  void ShapeChanged();

 private:
  friend class detail::Simulation;
  bool isTrigger_ = false;
  int slot_ = -1;           // place in the simulation's table while it is in the physics world
  uint64_t changedAt_ = 0;  // the world's transform clock at its last change
};

class BoxCollider final : public Collider {
  ENGINE_FIELDS(Collider)
 public:
  Vector3 center() const { return center_; }
  void setCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
  }
  Vector3 size() const { return size_; }
  void setSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
  }
  detail::ShapeDesc shapeDesc() const override;

 private:
  Vector3 center_;
  Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
  ENGINE_FIELDS(Collider)
 public:
  Vector3 center() const { return center_; }
  void setCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
  }
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    ShapeChanged();
  }
  detail::ShapeDesc shapeDesc() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

// A capsule `height` long from end to end along `direction`; shorter than its diameter it is a sphere.
class CapsuleCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
  }
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    ShapeChanged();
  }
  float height() const { return height_; }
  void setHeight(float h) {
    height_ = h;
    ShapeChanged();
  }
  int direction() const { return direction_; }
  void setDirection(int axis);
  detail::ShapeDesc shapeDesc() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine

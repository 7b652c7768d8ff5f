#pragma once
// A body the simulation moves: under gravity and its velocity when dynamic, only where scene code
// puts it when kinematic. Its colliders are those on its object and on children that have no
// Rigidbody of their own.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
class Simulation;
}

// Axes a dynamic body may not move along or turn about (world axes).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = ((1 << 1) | (1 << 2) | (1 << 3)) | ((1 << 4) | (1 << 5) | (1 << 6)),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
// Every flag of `flags` is set in `set`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }

enum class ForceMode {
  Force,          // newtons, over the step
  Acceleration,   // over the step, whatever the mass
  Impulse,        // at once
  VelocityChange  // at once, whatever the mass
};

class Rigidbody final : public Component {
  ENGINE_FIELDS()
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float mass);
  // Slowing per second, as in the scene data: 0 is none.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints constraints);

  // Units per second; frozen axes read and stay zero.
  Vector3 velocity() const;
  void setVelocity(const Vector3& v);
  // Radians per second about world axes.
  Vector3 angularVelocity() const;
  void setAngularVelocity(const Vector3& w);

  // The pose of the body's object. Setting it teleports: nothing in between is touched.
  Vector3 position() const;
  void setPosition(const Vector3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  // Moves the body at the next physics step, sweeping its colliders from where it is to `p`:
  // whatever they cross on the way is touched (collision and trigger callbacks) and the body
  // ends at `p` all the same. The last call before the step counts.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // A sleeping body holds still with no velocity, as if kinematic, until it is woken, moved, or
  // given a force or a velocity; being struck does not wake it. Bodies never fall asleep on their own.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return sleeping_; }

  // The centre of mass of its solid colliders, where forces act.
  Vector3 worldCenterOfMass() const;

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class detail::Simulation;
  detail::Simulation* simulation() const;
  void Changed();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool sleeping_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // Kept while the body is out of the physics world, handed back when it returns.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  std::optional<Vector3> movePosition_;
  std::optional<Quaternion> moveRotation_;
  int slot_ = -1;  // place in the simulation's table while it is in the physics world
};

}  // namespace engine

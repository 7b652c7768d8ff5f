#pragma once
// What an automatic archer may touch: the headset's head and controller poses and the trigger,
// the same channels a person's headset reports through. Poses are in the rig's own space.
#include "engine/core/Math.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

class HeadsetHands {
 public:
  explicit HeadsetHands(engine::World& world) : world_(world) {}

  void SetTrigger(bool down);
  // Moves the controller to `rigLocal`, keeping the way it points.
  void PlaceController(const engine::Vector3& rigLocal);
  // Turns the head, and the controller with it, to look along `worldDirection` from a rig that
  // stands as `rig` does.
  void Look(const engine::Transform& rig, const engine::Vector3& worldDirection);

 private:
  engine::World& world_;
};

}  // namespace game

/*
 * Passes the automatic archer's trigger, head and controller poses on to the world's input and
 * headset services, which are looked up on every call so that no pose is kept here.
 */
#include "game/autoplay/HeadsetHands.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadsetRig.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

void HeadsetHands::SetTrigger(bool down) { world_.Service<engine::Input>().SetButton(0, down); }

void HeadsetHands::PlaceController(const Vector3& rigLocal) {
  auto& rig = world_.Service<engine::HeadsetRig>();
  rig.SetControllerPose(rigLocal, rig.controllerPose().rotation);
}

void HeadsetHands::Look(const engine::Transform& rig, const Vector3& worldDirection) {
  auto& headset = world_.Service<engine::HeadsetRig>();
  // The rig's inverse turns the world look into rig space: a look straight along the rig's own
  // forward comes out as no turn.
  const Quaternion look = rig.rotation().inverse() * Quaternion::LookRotation(worldDirection);
  headset.SetHeadPose(Vector3::zero(), look);
  headset.SetControllerPose(headset.controllerPose().position, look);
}

}  // namespace game

/*
 * Plays the headset with mouse and keyboard: each Update feeds the input service, then poses the
 * head and the controller on the rig. Two pointers run through it. The raw one turns the head,
 * while the one steadied by DesktopAim goes to the game and points the bow.
 */
#include "engine/platform/DesktopHeadset.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/TrackedRig.h"

namespace engine {

DesktopHeadset::DesktopHeadset(World& world, float verticalFov)
    : input_(world.Service<Input>()), rig_(world.Service<HeadsetRig>()), fov_(verticalFov) {
  world.Service<Device>().SetHeadsetPlayedOnDesktop(true);
}

// The head turns before the controller is posed, so the bow follows this frame's yaw and pitch.
// The raw pointer is remembered even while the right button is up; otherwise the next press would
// swing the head by all the travel since the last drag.
void DesktopHeadset::Update(const Controls& controls, float seconds) {
  Controls aimed = controls;
  aimed.pointer = aim_.Pointer(controls.pointer, PointingDegreesPerPixel(controls));
  FeedInput(aimed);
  TurnHead(controls);
  Recenter(controls, seconds);
  PoseController(aimed);
  lastPointer_ = controls.pointer;
  hadPointer_ = true;
}

void DesktopHeadset::FeedInput(const Controls& c) {
  input_.SetScreenSize(c.width, c.height);
  input_.SetPointer(c.pointer);
  // Changes are replayed in order, so a press and release between two frames both reach the input;
  // the final states set afterwards settle what is held now.
  for (bool down : c.leftButtonChanges) input_.SetButton(0, down);
  for (auto [key, down] : c.keyChanges) input_.SetKey(key, down);
  input_.SetButton(0, c.leftButton);
  for (size_t k = 0; k < c.keys.size(); ++k) input_.SetKey(static_cast<KeyCode>(k), c.keys[k]);
}

void DesktopHeadset::TurnHead(const Controls& c) {
  // The first frame has no earlier pointer to measure from, so it cannot turn the head.
  if (c.rightButton && hadPointer_) {
    Vector2 d = c.pointer - lastPointer_;
    yaw_ += d.x * kTurnPerPixel;
    pitch_ = Mathf::Clamp(pitch_ - d.y * kTurnPerPixel, -80.0f, 80.0f);
  }
  rig_.SetHeadPose(Vector3::zero(), Quaternion::Euler(pitch_, yaw_, 0));
}

void DesktopHeadset::Recenter(const Controls& c, float seconds) {
  // Letting go drops the time gathered so far, so short taps never add up to a hold.
  if (!c.recenterKey) {
    recenterHeld_ = 0;
    recenterSent_ = false;
    return;
  }
  recenterHeld_ += seconds;
  if (recenterHeld_ >= kRecenterHoldSeconds && !recenterSent_) {
    // One recentring per hold, however long the key stays down.
    rig_.RequestRecenter();
    recenterSent_ = true;
  }
}

void DesktopHeadset::PoseController(const Controls& c) {
  // Pointer y counts up from the bottom edge, so the lowest strip of the window reaches for the
  // quiver just as the key does.
  atQuiver_ = c.quiverKey || c.pointer.y < kQuiverZone * static_cast<float>(c.height);
  // The scene's rig says where the controller rests and where its quiver is.
  const TrackedRig* rig = rig_.sceneRig();
  const Vector3 rest = rig ? rig->controllerRest() : kRestPosition;
  const Vector3 quiver = rig && rig->HasCatchPoint() ? rig->CatchPointInRig() : kHipPosition;
  rig_.SetControllerPose(atQuiver_ ? quiver : rest, PointerDirection(c));
}

Quaternion DesktopHeadset::PointerDirection(const Controls& c) const {
  // The bow points along the ray from the eye through the pointer, turned with the head.
  float t = std::tan(fov_ * Mathf::Deg2Rad * 0.5f);
  float aspect = c.height > 0 ? static_cast<float>(c.width) / static_cast<float>(c.height) : 1.0f;
  // In a 1600 by 900 window, pointer (1200, 675) gives nx = ny = 0.5; with a 90 degree view the
  // local ray is about (0.89, 0.5, 1). A zero size falls back to the centre instead of dividing by
  // zero.
  float nx = c.width > 0 ? 2 * c.pointer.x / static_cast<float>(c.width) - 1 : 0;
  float ny = c.height > 0 ? 2 * c.pointer.y / static_cast<float>(c.height) - 1 : 0;
  Vector3 local{nx * t * aspect, ny * t, 1};
  return Quaternion::Euler(pitch_, yaw_, 0) * Quaternion::LookRotation(local);
}

// Measured at the pointer's own place, because equal pixels cover different angles across a flat
// view. The head's rotation turns both rays alike and cancels out, so calling this before TurnHead
// gives the same angle.
float DesktopHeadset::PointingDegreesPerPixel(const Controls& c) const {
  Controls next = c;
  next.pointer.x += 1;
  Vector3 from = PointerDirection(c) * Vector3::forward(), to = PointerDirection(next) * Vector3::forward();
  // The sine and cosine together: an arc cosine alone loses the small angles of one pixel.
  return std::atan2(Vector3::Cross(from, to).magnitude(), Vector3::Dot(from, to)) * Mathf::Rad2Deg;
}

}  // namespace engine

#pragma once
// The headset and its controller played with a mouse and keys, for a person without a headset.
//
//   mouse              points the controller (the bow) where the pointer is on the screen; once
//                      the aim locks, finely (DesktopAim)
//   right button held  turns the head with the mouse
//   left button, Space the controller's trigger (Input button 0 and KeyCode::Space)
//   pointer at the bottom edge, or Q held
//                      the hand drops to the quiver at the hip, in reach of an arrow
//   Escape             the headset's back key
//   R held one second  the recenter gesture
//
// The window fills Controls from its events each frame and hands them here before the world
// steps; this sets the input's device side and reports the head and controller poses to the rig.
#include <array>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopAim.h"
#include "engine/platform/HeadsetRig.h"

namespace engine {

class DesktopHeadset {
 public:
  struct Controls {
    Vector2 pointer;  // pixels from the bottom-left corner
    int width = 1280;
    int height = 720;
    bool leftButton = false;
    bool rightButton = false;
    bool quiverKey = false;
    bool recenterKey = false;
    int frameCounterKeyPresses = 0;  // F3, which shows or hides the window's frame rate
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keys{};  // passed to the input as they are
    // Every change of the left button and of the keys since the last frame, in the order they
    // came: a click pressed and let go between two frames still reaches the game as both.
    std::vector<bool> leftButtonChanges;
    std::vector<std::pair<KeyCode, bool>> keyChanges;
  };

  // Degrees the head turns per pixel of mouse travel with the right button held.
  static constexpr float kTurnPerPixel = 0.15f;
  // The share of the window's height at its bottom edge where the hand goes to the quiver.
  static constexpr float kQuiverZone = 0.12f;
  static constexpr float kRecenterHoldSeconds = 1.0f;
  // For a scene whose rig does not say: the controller in front of the chest, relative to the
  // rig, and the hip, where the hand goes for a quiver.
  static constexpr Vector3 kRestPosition{0.15f, -0.1f, 0.45f};
  static constexpr Vector3 kHipPosition{0.35f, -0.8f, -0.15f};

  explicit DesktopHeadset(World& world, float verticalFov = 50.0f);

  // One frame of controls and the real seconds since the last one.
  void Update(const Controls& controls, float seconds);

  float headYaw() const { return yaw_; }
  float headPitch() const { return pitch_; }
  bool handAtQuiver() const { return atQuiver_; }
  DesktopAim& aim() { return aim_; }

 private:
  void FeedInput(const Controls& c);
  void TurnHead(const Controls& c);
  void Recenter(const Controls& c, float seconds);
  void PoseController(const Controls& c);
  Quaternion PointerDirection(const Controls& c) const;
  float PointingDegreesPerPixel(const Controls& c) const;

  Input& input_;
  HeadsetRig& rig_;
  float fov_;
  float yaw_ = 0, pitch_ = 0;
  Vector2 lastPointer_{};
  bool hadPointer_ = false;
  float recenterHeld_ = 0;
  bool recenterSent_ = false;
  bool atQuiver_ = false;
  DesktopAim aim_;
};

}  // namespace engine

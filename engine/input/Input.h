#pragma once
// The controller's trigger (the primary pointer button), keys and the pointer, as scene code reads
// them: fixed for the whole frame. A desktop window, the headset layer or a test feeds it.
#include <array>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

// ControllerApp is the motion controller's app key; JoystickButton0 the headset's own button.
enum class KeyCode {
  Space, Escape, Return, Backspace, Tab, R, P, M, UpArrow, DownArrow, LeftArrow, RightArrow,
  ControllerApp, JoystickButton0, Count
};

class Input final : public WorldService {
 public:
  explicit Input(World&) {}

  // Button 0 is the primary button: the controller's trigger, or the left mouse button.
  bool GetMouseButtonDown(int button) const { return valid(button) && frame_.down[index(button)]; }
  bool GetMouseButton(int button) const { return valid(button) && frame_.held[index(button)]; }
  bool GetMouseButtonUp(int button) const { return valid(button) && frame_.up[index(button)]; }
  bool GetKeyDown(KeyCode key) const { return keyFrame_.down[key_(key)]; }
  bool GetKey(KeyCode key) const { return keyFrame_.held[key_(key)]; }
  bool GetKeyUp(KeyCode key) const { return keyFrame_.up[key_(key)]; }
  // Pixels from the bottom-left corner of the screen.
  Vector2 mousePosition() const { return framePointer_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // The device side. A press and release between two frames still show as down and up.
  void SetButton(int button, bool held);
  void SetKey(KeyCode key, bool held);
  void SetPointer(Vector2 pixels) { pointer_ = pixels; }
  void SetScreenSize(int width, int height) { width_ = width; height_ = height; }
  void Press(int button = 0) { SetButton(button, true); }
  void Release(int button = 0) { SetButton(button, false); }
  void Tap(KeyCode key) { SetKey(key, true); SetKey(key, false); }
  // Called at the start of each frame before the state is latched; a scripted player drives the
  // controller from here, exactly where a device would.
  void SetSource(std::function<void(Input&)> source) { source_ = std::move(source); }

  void BeginFrame() override;

 private:
  static constexpr int kButtons = 3;
  static constexpr int kKeys = static_cast<int>(KeyCode::Count);
  template <int N>
  struct Edges {
    std::array<bool, N> held{}, down{}, up{};
  };
  template <int N>
  struct Device {
    std::array<bool, N> held{}, pressed{}, released{};
  };
  template <int N>
  static void Latch(Device<N>& device, Edges<N>& frame);
  static bool valid(int button) { return button >= 0 && button < kButtons; }
  static size_t index(int button) { return static_cast<size_t>(button); }
  static size_t key_(KeyCode key) { return static_cast<size_t>(key); }

  Device<kButtons> buttons_;
  Device<kKeys> keys_;
  Edges<kButtons> frame_;
  Edges<kKeys> keyFrame_;
  Vector2 pointer_{};
  Vector2 framePointer_{};
  int width_ = 1280;
  int height_ = 720;
  std::function<void(Input&)> source_;
};

}  // namespace engine

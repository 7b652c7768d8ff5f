#pragma once
// The mouse as a hand that steadies once the bow's aim locks. A hand holds a controller still to a
// small fraction of a degree, but a mouse moves in whole pixels, and at the pointer's own rate each
// pixel would throw the arrow some three rings. So while the game says its aim is locked, the pointer
// reported for the mouse moves only a share of the mouse's travel, counted from where the lock
// happened; the share is chosen so that the game's own turn per pointer pixel and the bow's
// pointing together come to `degreesPerPixel` of aim for every pixel of mouse.
#include <functional>
#include <utility>

#include "engine/core/Math.h"

namespace engine {

class DesktopAim {
 public:
  // What only the game knows.
  struct Hooks {
    // Whether the aim now follows the controller finely (the scope has locked).
    std::function<bool()> locked;
    // How far the game itself turns the aim for each pixel of pointer it reads while locked.
    float gameDegreesPerPixel = 0;
  };

  // A pixel moves the arrow about a third of a ring's width at the targets' distance, and the
  // whole face is some 64 pixels of mouse across.
  static constexpr float kDefaultDegreesPerPixel = 0.02f;

  explicit DesktopAim(float degreesPerPixel = kDefaultDegreesPerPixel) : degreesPerPixel_(degreesPerPixel) {}

  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  void SetDegreesPerPixel(float degrees) { degreesPerPixel_ = degrees; }

  // Once a frame: the pointer to report for the mouse at `mouse`, where one pixel of reported
  // pointer turns the bow by `pointingDegreesPerPixel`.
  Vector2 Pointer(Vector2 mouse, float pointingDegreesPerPixel);

 private:
  Hooks hooks_;
  float degreesPerPixel_;
  bool locked_ = false;
  Vector2 lockedAt_;
  float share_ = 1;
};

}  // namespace engine

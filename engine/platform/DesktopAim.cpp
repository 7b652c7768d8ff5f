#include "engine/platform/DesktopAim.h"

namespace engine {

Vector2 DesktopAim::Pointer(Vector2 mouse, float pointingDegreesPerPixel) {
  bool locked = hooks_.locked && hooks_.locked();
  if (locked && !locked_) {
    // Scaled about the lock point, the pointer goes on from where it was: the aim does not jump.
    lockedAt_ = mouse;
    float own = hooks_.gameDegreesPerPixel + pointingDegreesPerPixel;
    share_ = own > 0 ? degreesPerPixel_ / own : 1.0f;
  }
  locked_ = locked;
  return locked ? lockedAt_ + (mouse - lockedAt_) * share_ : mouse;
}

}  // namespace engine

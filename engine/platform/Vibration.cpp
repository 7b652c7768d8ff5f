/*
 * Turns each vibration request into a timestamp in world time.
 */
#include "engine/platform/Vibration.h"

namespace engine {

void Vibration::Vibrate() { times_.push_back(world_.time().timeAsDouble()); }

}  // namespace engine

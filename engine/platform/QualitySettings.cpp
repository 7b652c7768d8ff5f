/*
 * Clamps the requested level to the names list, so 7 becomes 5 and -1 becomes 0, then stores it.
 */
#include "engine/platform/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

void QualitySettings::SetQualityLevel(int level, bool) {
  int clamped = Mathf::Clamp(level, 0, static_cast<int>(names_.size()) - 1);
  if (clamped != level) Log::Warningf("Quality level {} is out of range; using {}", level, clamped);
  level_ = clamped;
}

}  // namespace engine

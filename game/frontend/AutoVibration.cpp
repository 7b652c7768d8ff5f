/*
 * Counts physics steps and, on every 81st, sets a fresh random tilt that holds until the next one.
 */
#include "game/frontend/AutoVibration.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void AutoVibration::FixedUpdate() {
  count += 1;
  if (count < kStepsPerShake) return;
  count = 0;
  auto& random = world().Service<engine::Random>();
  const float x = random.Range(-kMaxTiltDegrees, kMaxTiltDegrees);
  const float y = random.Range(-kMaxTiltDegrees, kMaxTiltDegrees);
  // The rotation is set outright, not added to the last one, so tilts don't pile up; it also
  // replaces any local rotation the object had.
  transform().setLocalRotation(engine::Quaternion::Euler(x, y, 0));
}

void AutoVibration::OnDisable() { transform().setLocalRotation(engine::Quaternion::identity()); }

}  // namespace game

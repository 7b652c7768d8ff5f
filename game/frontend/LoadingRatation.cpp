/*
 * Turns its own transform about z by a constant step.
 */
#include "game/frontend/LoadingRatation.h"

#include "engine/core/Transform.h"

namespace game {

void LoadingRatation::Update() { transform().Rotate(engine::Vector3{0, 0, -4.0f}); }

}  // namespace game

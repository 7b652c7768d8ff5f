#pragma once
// Shows a wind on a range and works out the components that its flights and aim rays use, the
// same on both ranges: the flag turns to `windDir`, every wind display gets the arrow's turn and
// the force, and the wind effect's "windStateB" takes the force, at most 6.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/services/CsFlagWave.h"

namespace game {

struct WindComponents {
  float windCos, windSin;  // cos windDir and sin −windDir: 0° pushes up, 90° to the right
};

// `effect` is the wind effect to drive, or nothing when there is none or it is not to be driven.
template <class Display>
WindComponents ApplyWind(float windDir, float windForce, const std::vector<engine::Handle<Display>>& displays,
                         engine::Animator* effect) {
  if (auto& flag = CsFlagWave::instance()) flag->SetWindRots(engine::Quaternion::Euler(0, 0, windDir));
  for (auto& display : displays)
    if (display) display->SetWindState(engine::Quaternion::Euler(0, 0, -windDir), windForce);
  if (effect) effect->SetFloat("windStateB", std::min(windForce, 6.0f));
  return {std::cos(windDir * 0.017453292f), std::sin(-windDir * 0.017453292f)};
}

}  // namespace game

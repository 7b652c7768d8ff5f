#pragma once
// The sight's drift while an archer draws, single play's and the online match's alike: the last
// pointer moves turn the ray point a little, so the sight drifts the way the hand trembles. Until
// four pointer positions are kept, the scope and the ray point look straight on.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game::AimDrift {

// Pixels of pointer travel that turn the ray point by one degree.
inline constexpr float kPointerPixelsPerDegree = 8.5f;

template <class Archer>
void Straighten(Archer& archer) {
  if (archer.scopeCamCtrl) archer.scopeCamCtrl->transform().setRotation(engine::Quaternion::identity());
  if (archer.trans_RayPos) archer.trans_RayPos->setRotation(engine::Quaternion::identity());
}

// One frame of the draw, with the pointer at `pointer`.
template <class Archer>
void Follow(Archer& archer, engine::Vector2 pointer) {
  auto& kept = archer.list_Vec;
  if (kept.size() < 4) {
    kept.push_back(pointer);
    Straighten(archer);
    return;
  }
  kept.pop_front();
  kept.push_back(pointer);
  const engine::Vector2 d = kept[1] - kept[0];
  if (archer.trans_RayPos)
    archer.trans_RayPos->Rotate({-d.y / kPointerPixelsPerDegree, d.x / kPointerPixelsPerDegree, 0});
}

}  // namespace game::AimDrift

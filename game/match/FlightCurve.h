#pragma once
// The closed-form flight of every arrow under gravity g, drag k and a wind acceleration w (x
// along world x, y along world y), and the launch velocity that puts it through a target point
// after a flight time t: at that instant, and only there, the drag, gravity and wind terms cancel.
#include <algorithm>

#include "engine/core/Math.h"

namespace game::FlightCurve {

inline engine::Vector3 Position(const engine::Vector3& S, const engine::Vector3& V, engine::Vector2 w, float g,
                                float k, float tau) {
  return S + (V / (1 + k * tau) + engine::Vector3(-w.x * tau / 2, (g + w.y) * tau / 2, 0)) * tau;
}

inline engine::Vector3 LaunchVelocity(const engine::Vector3& A, const engine::Vector3& B, float t, float g, float k,
                                      engine::Vector2 w) {
  engine::Vector3 M = (B - A) / t;
  return engine::Vector3(M.x + w.x * t / 2, M.y - (g + w.y) * t / 2, M.z) * (1 + k * t);
}

// One physics step of an arrow, single play's or the online match's, along its curve: the body to
// the curve's point at the flight time so far, the velocity estimated from the step, the arrow
// turned towards its heading (faster the faster it flies), the flight time on by the step.
template <class Arrow>
void StepAlong(Arrow& arrow, float step) {
  arrow.rigid->MovePosition(Position(arrow.startPos, arrow.startVeloc, arrow.wind, arrow.g, arrow.drag, arrow.time));
  const engine::Vector3 p = arrow.transform().position();
  arrow.currentVeloc = (p - arrow.savePos) / step;
  const float factor = std::min(1.0f, 0.1f * arrow.currentVeloc.sqrMagnitude());
  arrow.rigid->MoveRotation(
      engine::Quaternion::Lerp(arrow.transform().rotation(), engine::Quaternion::LookRotation(p - arrow.savePos), factor));
  arrow.savePos = p;
  arrow.time += step;
}

}  // namespace game::FlightCurve

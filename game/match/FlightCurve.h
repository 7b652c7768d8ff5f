#pragma once
// The closed-form flight of every arrow under gravity g, drag k and a wind acceleration w (x
// along world x, y along world y), and the launch velocity that puts it through a target point
// after a flight time t: at that instant, and only there, the drag, gravity and wind terms cancel.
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

}  // namespace game::FlightCurve

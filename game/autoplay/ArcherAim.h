#pragma once
// How the automatic archers aim, in single play and online alike: a point near the centre of the
// face chosen with a human error, and the sight leaned into the wind as far as skill allows.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

// Who the automatic archer is: the seed of its errors and how steady it is.
struct AutoArcherSettings {
  uint64_t seed = 1;
  float skill = 0.7f;  // 0 wild, 1 steady
};

struct ArcherWind {
  float force = 0, cos = 0, sin = 0;
};

class ArcherAim {
 public:
  explicit ArcherAim(const AutoArcherSettings& archer);

  // The point this shot is meant for: the centre, off on the face by an error that is wider for a
  // less steady archer.
  engine::Vector3 ChooseAimPoint(const engine::Vector3& centre);
  // Where the sight must point from `eye` for the wind's push on the sight (0.002 a unit of force
  // along the rig's up and right) to bring it onto `aimPoint`.
  engine::Vector3 LeanIntoWind(const engine::Vector3& aimPoint, const engine::Vector3& eye,
                               const engine::Transform& rig, const ArcherWind& wind) const;
  float skill() const { return skill_; }

 private:
  float skill_;
  std::mt19937_64 random_;
};

}  // namespace game

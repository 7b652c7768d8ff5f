/*
 * Works out where an automatic archer aims, from its clamped skill and its own seeded generator,
 * which each chosen point advances.
 */
#include "game/autoplay/ArcherAim.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace game {

using engine::Vector3;

ArcherAim::ArcherAim(const AutoArcherSettings& archer)
    : skill_(std::clamp(archer.skill, 0.0f, 1.0f)), random_(archer.seed) {}

Vector3 ArcherAim::ChooseAimPoint(const Vector3& centre) {
  // The spread is 0.03 at skill 1, 0.135 at 0.7 and 0.38 at 0.
  std::normal_distribution<float> error(0.0f, 0.03f + 0.35f * (1.0f - skill_));
  return centre + Vector3(error(random_), error(random_), 0);
}

Vector3 ArcherAim::LeanIntoWind(const Vector3& aimPoint, const Vector3& eye, const engine::Transform& rig,
                                const ArcherWind& wind) const {
  const float distance = (aimPoint - eye).magnitude();
  const float lean = skill_ * 0.002f * wind.force * distance;
  return aimPoint - rig.up() * (wind.cos * lean) + rig.right() * (wind.sin * lean);
}

}  // namespace game

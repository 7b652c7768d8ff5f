#pragma once
// Where the online range's scene file puts what the tests aim at, read from a headset's world
// once the range is loaded, and the object paths the match looks up.
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/content/RangeGenerators.h"

namespace game::testing::layout {

// Player 1's target (tag "Target") and player 2's ("Target2") at the far end of the range.
inline constexpr std::array<const char*, 2> kTargetTags{"Target", "Target2"};
// Ring j as the range's rings are built; marker 0 lies a ring 10's width outside ring 1.
inline constexpr float RingRadius(int ring) {
  return ring == 0 ? content::RingRadius(1) + content::RingRadius(10) : content::RingRadius(ring);
}

inline constexpr const char* kSpinePath = "Bip001/Bip001 Pelvis/Bip001 Spine";
inline constexpr const char* kHeadBonePath =
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head";
inline constexpr const char* kBowHolderPath =
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 L Clavicle/Bip001 L UpperArm/"
    "Bip001 L Forearm/Bip001 L Hand/Pos_Bow";
inline constexpr const char* kAvatarNames[2] = {"Player01Avatar", "Player02Avatar"};

inline engine::Vector3 TargetCentre(engine::World& world, size_t p) {
  return world.Find(kTargetTags[p])->transform().position();
}
// Where player p's arrows leave the bow, as its avatar holds it now.
inline engine::Vector3 BowPosition(engine::World& world, size_t p) {
  return world.Find(kAvatarNames[p])->transform().Find(kBowHolderPath)->position();
}

}  // namespace game::testing::layout

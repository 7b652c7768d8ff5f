#pragma once
// The online range's layout in one table: where the targets stand and how wide their rings are,
// the view numbers of the scene's networked objects, and the object paths the match looks up.
// It is what the range's scene file will hold.
#include <array>

#include "engine/core/Math.h"

namespace game::testing::layout {

// Scene views, the same on both headsets.
inline constexpr int kGameManagerView = 1;
inline constexpr int kWindView = 2;
inline constexpr std::array<int, 2> kTargetViews{3, 4};
inline constexpr std::array<int, 2> kQuiverViews{5, 6};

// Player 1's target (tag "Target") and player 2's ("Target2") at the far end of the range.
inline constexpr std::array<engine::Vector3, 2> kTargetCentres{engine::Vector3{-1.6f, 1.5f, 56},
                                                               engine::Vector3{1.6f, 1.5f, 56}};
inline constexpr std::array<const char*, 2> kTargetTags{"Target", "Target2"};
// Ring j reaches 0.061 x (11 - j) from the centre; marker 0 lies just outside ring 1.
inline constexpr float RingRadius(int ring) { return ring == 0 ? 0.671f : 0.061f * static_cast<float>(11 - ring); }

inline constexpr engine::Vector3 kTargetFace{1.3f, 1.3f, 0.1f};
inline constexpr engine::Vector3 kArrowSize{0.02f, 0.02f, 0.8f};
inline constexpr engine::Vector3 kGroundCentre{0, -0.5f, 30};
inline constexpr engine::Vector3 kGroundSize{40, 1, 80};
inline constexpr engine::Vector3 kRangeCentre{0, 10, 30};
inline constexpr engine::Vector3 kRangeSize{40, 30, 80};
// Where each player's arrows leave the bow.
inline constexpr std::array<engine::Vector3, 2> kBowPositions{engine::Vector3{-1.6f, 1.6f, 0.5f},
                                                              engine::Vector3{1.6f, 1.6f, 0.5f}};

inline constexpr engine::Vector3 kAvatarPositions[2] = {{-1.6f, 0, 0}, {1.6f, 0, 0}};
inline constexpr const char* kSpinePath = "Bip001/Bip001 Pelvis/Bip001 Spine";
inline constexpr const char* kHeadBonePath =
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head";
inline constexpr const char* kBowHolderPath =
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 L Clavicle/Bip001 L UpperArm/"
    "Bip001 L Forearm/Bip001 L Hand/Pos_Bow";
inline constexpr const char* kStadiumNames[2] = {"InfoDisplay/ElectronicDisplay_Player/Image/Player/Name",
                                                 "InfoDisplay/ElectronicDisplay_Player/Image/CPU/Name"};

}  // namespace game::testing::layout

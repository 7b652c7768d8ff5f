#pragma once
// The single-play range's numbers, in one place. Everything else of the range is placed from
// these: the rig's start, the two target faces, the computer's stand, and the ground, walls and
// out-of-range volume that every arrow that misses must meet.
#include "engine/core/Math.h"

namespace game::content::range {

using engine::Vector3;

// The player's headset rig; the view's travel down range stops 40 units ahead of it.
inline constexpr Vector3 kRigStart{-1.6f, 1.7f, 0.5f};

// Target faces: the object sits at the centre of the face, which looks back up range; the boss
// lies behind the face.
inline constexpr float kFaceZ = 55.2f;
inline constexpr Vector3 kPlayerTarget{-1.1f, 1.45f, kFaceZ};
inline constexpr Vector3 kCpuTarget{3.4f, 1.45f, kFaceZ};
inline constexpr float kBossSide = 1.5f;       // the square straw boss the face is pinned to
inline constexpr float kBossDepth = 0.1f;
// Ring j's outer edge on the real 122 cm ten-zone face: ring 10 is 0.061, ring 1 is 0.61.
inline constexpr float RingRadius(int j) { return 0.061f * static_cast<float>(11 - j); }

// The computer archer's stand; its bow is well under 60 units from its target, so its flight
// (distance / 50 s at full force) ends before the player is put back in play.
inline constexpr Vector3 kCpuStand{3.6f, 0.0f, 0.5f};
inline constexpr Vector3 kCpuBowOffset{0.0f, 1.5f, 0.3f};

// Ground, walls and the out-of-range volume (centre and size).
inline constexpr Vector3 kGroundCentre{0, -0.5f, 40};
inline constexpr Vector3 kGroundSize{80, 1, 140};
inline constexpr Vector3 kBackWallCentre{0, 10, 78};
inline constexpr Vector3 kBackWallSize{80, 20, 1};
inline constexpr Vector3 kOutsideCentre{0, 14.5f, 39};
inline constexpr Vector3 kOutsideSize{76, 30, 134};

// The quiver at the right hip, relative to the rig, and where the hand must come to take an arrow.
inline constexpr Vector3 kQuiverOffset{0.3f, -0.85f, -0.1f};
inline constexpr Vector3 kCatchOffset{0.05f, 0.05f, -0.05f};  // from the quiver
// The controller's resting pose relative to the rig: bow raised in front, away from the quiver.
inline constexpr Vector3 kControllerRest{0.15f, -0.1f, 0.45f};

// What the player sees from the shooting line, measured from the eye at the rig's start, which
// looks down +z at the targets. The displays keep the middle of the view, where the two faces
// are, clear: the panel board up on the left, the clock and the wind above the faces, the score
// board up on the right, the controls' help low on the left.
inline constexpr float kPanelMetresPerUnit = 0.0025f;  // the range's boards: 400 units to the metre
inline constexpr Vector3 kBoardFromEye{-1.75f, 0.85f, 4.2f};
inline constexpr Vector3 kClockFromEye{-0.2f, 0.95f, 4.2f};
inline constexpr Vector3 kWindFromEye{0.55f, 0.95f, 4.2f};
inline constexpr Vector3 kScoreBoardFromEye{1.95f, 0.95f, 4.2f};
inline constexpr Vector3 kHelpFromEye{-1.45f, -0.5f, 3.2f};
// Above each face the turn marker floats, clear of the face and of the points rising from it.
inline constexpr float kTurnMarkerAboveFace = 1.15f;
// Carried with the head: the draw gauge below the line of sight, the pause menu ahead.
inline constexpr Vector3 kGaugeFromEye{0, -0.27f, 0.9f};
inline constexpr Vector3 kPauseMenuFromEye{0, 0.1f, 1.5f};

}  // namespace game::content::range

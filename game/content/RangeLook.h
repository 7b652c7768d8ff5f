#pragma once
// The range's colours, so that every board speaks the same language: blue is the player, red the
// computer, gold what matters now.
#include "engine/core/Math.h"

namespace game::content::look {

using engine::Color;

inline constexpr Color kPanel{0.05f, 0.09f, 0.18f, 0.82f};
inline constexpr Color kPanelSolid{0.04f, 0.05f, 0.1f, 0.96f};
inline constexpr Color kCell{0, 0, 0, 0.35f};
inline constexpr Color kGold{1, 0.84f, 0.25f};
inline constexpr Color kQuiet{0.7f, 0.74f, 0.8f};
inline constexpr Color kPlayer{0.45f, 0.78f, 1};
inline constexpr Color kCpu{1, 0.5f, 0.38f};
inline constexpr Color kPlayerRow{0.14f, 0.3f, 0.55f, 0.65f};
inline constexpr Color kCpuRow{0.5f, 0.17f, 0.14f, 0.65f};
inline constexpr Color kGo{0.2f, 0.62f, 0.3f};
inline constexpr Color kAgain{0.25f, 0.45f, 0.8f};
inline constexpr Color kLeave{0.62f, 0.26f, 0.24f};
inline constexpr Color kTool{0.25f, 0.3f, 0.4f};
inline constexpr Color kLost{1, 0.42f, 0.36f};
inline constexpr Color kDrawn{0.85f, 0.9f, 1};

}  // namespace game::content::look

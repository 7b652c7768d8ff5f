#pragma once
// The pictures and sounds of the front-end scenes, made in code: the splash's frames and sound
// and the default pictures of the two online players. The scenes load them by these paths.
#include <string>

namespace engine {
class World;
}

namespace game::content {

inline constexpr int kSplashFrameCount = 8;
inline constexpr const char* kSplashSoundPath = "Sounds/Splash";
inline constexpr const char* kDefaultPlayer1Path = "Images/Player_Default_P1";
inline constexpr const char* kDefaultPlayer2Path = "Images/Player_Default_P2";

// "Images/Splash_0" to "Images/Splash_7".
std::string SplashFramePath(int frame);

void AddFrontendAssets(engine::World& world);

}  // namespace game::content

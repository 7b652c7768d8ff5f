#include "game/content/FrontendAssets.h"

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "game/content/Pictures.h"

namespace game::content {

namespace {

constexpr float kSplashSoundSeconds = 1.2f;
constexpr float kEmblemRings = 5;

}  // namespace

std::string SplashFramePath(int frame) { return "Images/Splash_" + std::to_string(frame); }

void AddFrontendAssets(engine::World& world) {
  engine::Resources& resources = world.resources();
  // The studio's emblem, a target face whose rings fill in from the gold frame by frame.
  for (int frame = 0; frame < kSplashFrameCount; ++frame) {
    const float filled = kEmblemRings * static_cast<float>(frame + 1) / static_cast<float>(kSplashFrameCount);
    resources.Add<engine::Sprite>(SplashFramePath(frame), TargetEmblemSprite("Splash_" + std::to_string(frame), filled));
  }
  resources.Add<engine::Sprite>("Images/Spinner", SpinnerSprite("Spinner"));
  resources.Add<engine::AudioClip>(kSplashSoundPath, engine::AudioClip::Create("Splash", kSplashSoundSeconds));
  resources.Add<engine::Sprite>(kDefaultPlayer1Path,
                                PortraitSprite("Player_Default_P1", {0.2f, 0.4f, 0.9f}, {0.1f, 0.12f, 0.16f}));
  resources.Add<engine::Sprite>(kDefaultPlayer2Path,
                                PortraitSprite("Player_Default_P2", {0.9f, 0.3f, 0.2f}, {0.1f, 0.12f, 0.16f}));
}

}  // namespace game::content

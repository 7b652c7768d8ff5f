#include "game/content/FrontendAssets.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"

namespace game::content {

namespace {

constexpr int kPictureSize = 16;
constexpr float kSplashSoundSeconds = 1.2f;

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A square whose bright disc grows from frame to frame, so that each frame can be told apart.
std::shared_ptr<engine::Texture> SplashFrame(int frame) {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = "Splash_" + std::to_string(frame);
  texture->width = kPictureSize;
  texture->height = kPictureSize;
  const float radius = 1.0f + static_cast<float>(frame) * (kPictureSize / 2.0f) / kSplashFrameCount;
  for (int y = 0; y < kPictureSize; ++y)
    for (int x = 0; x < kPictureSize; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - kPictureSize / 2.0f;
      const float dy = static_cast<float>(y) + 0.5f - kPictureSize / 2.0f;
      const uint8_t v = Channel(std::hypot(dx, dy) <= radius ? 1.0f : 0.1f);
      texture->rgba.insert(texture->rgba.end(), {v, v, v, 255});
    }
  return texture;
}

std::shared_ptr<engine::Texture> Plain(std::string name, engine::Color color) {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = std::move(name);
  texture->width = kPictureSize;
  texture->height = kPictureSize;
  for (int i = 0; i < kPictureSize * kPictureSize; ++i)
    texture->rgba.insert(texture->rgba.end(), {Channel(color.r), Channel(color.g), Channel(color.b), 255});
  return texture;
}

std::shared_ptr<engine::Sprite> WholeSprite(std::shared_ptr<engine::Texture> texture) {
  const engine::Rect whole{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  auto sprite = engine::Sprite::Create(texture, whole, engine::Vector2{0.5f, 0.5f});
  sprite->name = texture->name;
  return sprite;
}

}  // namespace

std::string SplashFramePath(int frame) { return "Images/Splash_" + std::to_string(frame); }

void AddFrontendAssets(engine::World& world) {
  engine::Resources& resources = world.resources();
  for (int frame = 0; frame < kSplashFrameCount; ++frame)
    resources.Add<engine::Sprite>(SplashFramePath(frame), WholeSprite(SplashFrame(frame)));
  resources.Add<engine::AudioClip>(kSplashSoundPath, engine::AudioClip::Create("Splash", kSplashSoundSeconds));
  resources.Add<engine::Sprite>(kDefaultPlayer1Path, WholeSprite(Plain("Player_Default_P1", {0.2f, 0.4f, 0.9f})));
  resources.Add<engine::Sprite>(kDefaultPlayer2Path, WholeSprite(Plain("Player_Default_P2", {0.9f, 0.3f, 0.2f})));
}

}  // namespace game::content

#include "game/content/Scenes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/content/FrontendAssets.h"
#include "game/content/Widgets.h"
#include "game/frontend/SplashCtrl.h"

namespace game::content {

namespace {

// Straight ahead, two metres away, 400 units to the metre.
constexpr engine::Vector3 kPosition{0, 1.6f, 2.0f};
constexpr float kUnit = 0.0025f;

}  // namespace

void BuildSplashScene(engine::World& world, engine::Scene&) {
  engine::GameObject& splash = CanvasAt(world, "Splash", kPosition, {}, kUnit);
  engine::CanvasGroup& group = splash.AddComponent<engine::CanvasGroup>();
  engine::AudioSource& sound = splash.AddComponent<engine::AudioSource>();
  sound.setClip(world.resources().Load<engine::AudioClip>(kSplashSoundPath));
  // The splash starts its sound itself, half a second in.
  sound.setPlayOnAwake(false);
  Picture(world, "Image_Splash", splash.transform(), {}, {420, 420});

  SplashCtrl& ctrl = splash.AddComponent<SplashCtrl>();
  ctrl.canvasGroup = group;
  ctrl.audioSource = sound;
  for (int frame = 0; frame < kSplashFrameCount; ++frame)
    ctrl.image_sprite.push_back(world.resources().Load<engine::Sprite>(SplashFramePath(frame)));

  // A black field wider than the view behind the frames: the frames fade out into the dark.
  engine::GameObject& backdrop = CanvasAt(world, "SplashBackdrop", kPosition + engine::Vector3{0, 0, 0.1f}, {}, kUnit);
  backdrop.GetComponent<engine::Canvas>()->setSortingOrder(-1);
  Picture(world, "Image", backdrop.transform(), {}, {2600, 1500}, engine::Color::black());
}

}  // namespace game::content

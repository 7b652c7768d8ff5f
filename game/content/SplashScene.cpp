#include "game/content/Scenes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/content/FrontendAssets.h"
#include "game/frontend/SplashCtrl.h"

namespace game::content {

void BuildSplashScene(engine::World& world, engine::Scene&) {
  engine::GameObject& splash = world.CreateObject("Splash");
  splash.AddComponent<engine::Canvas>();
  engine::CanvasGroup& group = splash.AddComponent<engine::CanvasGroup>();
  engine::AudioSource& sound = splash.AddComponent<engine::AudioSource>();
  sound.setClip(world.resources().Load<engine::AudioClip>(kSplashSoundPath));
  // The splash starts its sound itself, half a second in.
  sound.setPlayOnAwake(false);
  world.CreateObject("Image_Splash", &splash.transform()).AddComponent<engine::Image>();

  SplashCtrl& ctrl = splash.AddComponent<SplashCtrl>();
  ctrl.canvasGroup = group;
  ctrl.audioSource = sound;
  for (int frame = 0; frame < kSplashFrameCount; ++frame)
    ctrl.image_sprite.push_back(world.resources().Load<engine::Sprite>(SplashFramePath(frame)));
}

}  // namespace game::content

/*
 * Runs the splash as a chain of routines: Awake starts StartPortal, which schedules the sound,
 * awaits the frames and then the fade. Both loops advance by the frame's delta time, so their
 * length does not hang on the frame rate.
 */
#include "game/frontend/SplashCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/frontend/YieldInstructionCache.h"

namespace game {

const engine::FieldTable& SplashCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("image_splash", &SplashCtrl::image_splash)
                                              .Add("canvasGroup", &SplashCtrl::canvasGroup)
                                              .Add("image_sprite", &SplashCtrl::image_sprite)
                                              .Add("audioSource", &SplashCtrl::audioSource);
  return table;
}

void SplashCtrl::Awake() {
  if (engine::Transform* child = transform().Find("Image_Splash"))
    image_splash = child->gameObject().GetComponent<engine::Image>();
  canvasGroup->setAlpha(1);
  StartCoroutine("StartPortal", StartPortal());
}

engine::Routine SplashCtrl::StartPortal() {
  // Only schedules the sound half a second ahead; the first sprite is set without waiting for it.
  audioSource->PlayDelayed(0.5f);
  co_await PlayFrames();
  co_await FadeOut();
}

engine::Routine SplashCtrl::PlayFrames() {
  const float frameCount = static_cast<float>(image_sprite.size());
  float frame = 0;
  while (true) {
    // At 60 updates per second each pass adds 0.5, so a sprite stays for two passes; a pass of 0.1
    // s adds 3 and skips sprites.
    frame += time().deltaTime() * 30;
    // Tested before the cast below, which keeps that index under the sprite count.
    if (frame >= frameCount) {
      image_splash->setSprite(image_sprite.at(image_sprite.size() - 1));
      co_await YieldInstructionCache::WaitForSeconds(0.5f);
      co_return;
    }
    image_splash->setSprite(image_sprite.at(static_cast<size_t>(frame)));
    co_await engine::NextFrame();
  }
}

engine::Routine SplashCtrl::FadeOut() {
  float alpha = 1;
  while (true) {
    alpha -= time().deltaTime();
    if (alpha <= 0) {
      gameObject().SetActive(false);
      world().scenes().LoadScene("Title");
      co_return;
    }
    canvasGroup->setAlpha(alpha);
    co_await engine::NextFrame();
  }
}

}  // namespace game

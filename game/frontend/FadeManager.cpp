#include "game/frontend/FadeManager.h"

#include "engine/core/GameObject.h"
#include "game/frontend/FirstRegistered.h"
#include "engine/ui/Canvas.h"

namespace game {

engine::Handle<FadeManager>& FadeManager::instance() { return engine::ClassWide<InstanceSlot>(); }

void FadeManager::Awake() {
  if (!RegisterFirst(instance(), *this)) return;
  Apply();
}

void FadeManager::StartFadeIn(float rate) {
  if (auto& fade = instance()) {
    fade->StopCoroutine("CorFade");
    fade->StartCoroutine("CorFade", fade->CorFade(0.0f, rate));
  }
}

void FadeManager::StartFadeOut(float rate) {
  if (auto& fade = instance()) {
    fade->StopCoroutine("CorFade");
    fade->StartCoroutine("CorFade", fade->CorFade(1.0f, rate));
  }
}

engine::Routine FadeManager::CorFade(float target, float rate) {
  while (alpha != target) {
    alpha = engine::Mathf::MoveTowards(alpha, target, rate * time().deltaTime());
    Apply();
    co_await engine::NextFrame();
  }
}

void FadeManager::Apply() {
  if (fadeGroup) fadeGroup->setAlpha(alpha);
}

}  // namespace game

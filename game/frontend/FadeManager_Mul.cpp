#include "game/frontend/FadeManager_Mul.h"

#include "engine/ui/Graphic.h"

namespace game {

const engine::MethodTable& FadeManager_Mul::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("StartFadeIn", &FadeManager_Mul::StartFadeIn)
                                               .Add("StartFadeOut", &FadeManager_Mul::StartFadeOut);
  return table;
}

void FadeManager_Mul::StartFadeIn(float m_fadeTime) {
  StopCoroutine(fade_);
  if (Image) Image->SetEnabled(true);
  fadeAlpha = 1;
  fadeTime = m_fadeTime;
  fade_ = StartCoroutine(FadeIn());
}

void FadeManager_Mul::StartFadeOut(float) {}

engine::Routine FadeManager_Mul::FadeIn() {
  while (Image && Image->color().a > 0) {
    fadeAlpha -= fadeTime * time().deltaTime();
    Image->setColor({0, 0, 0, fadeAlpha});
    co_await engine::NextFrame();
  }
  if (Image) Image->SetEnabled(false);
}

}  // namespace game

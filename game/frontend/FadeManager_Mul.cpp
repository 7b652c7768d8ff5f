/*
 * Builds a temporary ScreenFade around this component's picture and its own fade state, then
 * starts it inwards with the caller's time. The method table exposes both calls by name, on top of
 * the inherited ones.
 */
#include "game/frontend/FadeManager_Mul.h"

#include "game/frontend/ScreenFade.h"

namespace game {

const engine::MethodTable& FadeManager_Mul::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("StartFadeIn", &FadeManager_Mul::StartFadeIn)
                                               .Add("StartFadeOut", &FadeManager_Mul::StartFadeOut);
  return table;
}

void FadeManager_Mul::StartFadeIn(float m_fadeTime) {
  ScreenFade(*this, Image, fadeAlpha, fadeTime, fade_).Start(FadeWay::In, m_fadeTime, FadePaint::AfterStep);
}

void FadeManager_Mul::StartFadeOut(float) {}

}  // namespace game

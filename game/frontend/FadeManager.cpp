/*
 * Offers the fade as static calls that find the single instance themselves, then hands that
 * instance's picture, opacity and coroutine to ScreenFade.
 */
#include "game/frontend/FadeManager.h"

#include "engine/ui/Graphic.h"

namespace game {

const engine::FieldTable& FadeManager::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("Image", &FadeManager::Image)
                                              .Add("fadeAlpha", &FadeManager::fadeAlpha)
                                              .Add("fadeTime", &FadeManager::fadeTime);
  return table;
}

void FadeManager::StartFadeOut(float m_fadeTime) { GetInstance().Begin(FadeWay::Out, m_fadeTime); }

void FadeManager::StartFadeIn(float m_fadeTime) { GetInstance().Begin(FadeWay::In, m_fadeTime); }

void FadeManager::Begin(FadeWay way, float rate) {
  // Both directions share `fade_` and `fadeAlpha`. Unlike CamFadeCtrl, this fade asks for the
  // picture to be painted after each step, not before it.
  ScreenFade(*this, Image, fadeAlpha, fadeTime, fade_).Start(way, rate, FadePaint::AfterStep);
}

}  // namespace game

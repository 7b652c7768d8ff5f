#include "game/frontend/FadeManager.h"

namespace game {

void FadeManager::StartFadeOut(float m_fadeTime) { GetInstance().Begin(FadeWay::Out, m_fadeTime); }

void FadeManager::StartFadeIn(float m_fadeTime) { GetInstance().Begin(FadeWay::In, m_fadeTime); }

void FadeManager::Begin(FadeWay way, float rate) {
  ScreenFade(*this, Image, fadeAlpha, fadeTime, fade_).Start(way, rate, FadePaint::AfterStep);
}

}  // namespace game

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

void FadeManager::StartFadeOut(float m_fadeTime) {
  FadeManager& fade = GetInstance();
  fade.Begin(0.0f, m_fadeTime, fade.FadeOut());
}

void FadeManager::StartFadeIn(float m_fadeTime) {
  FadeManager& fade = GetInstance();
  fade.Begin(1.0f, m_fadeTime, fade.FadeIn());
}

void FadeManager::Begin(float alpha, float rate, engine::Routine fade) {
  // Two fades at once would pull the veil both ways every frame and never finish, leaving the
  // player in the dark, so the newer one takes over.
  StopCoroutine(fade_);
  if (Image) Image->SetEnabled(true);
  fadeAlpha = alpha;
  fadeTime = rate;
  fade_ = StartCoroutine(std::move(fade));
}

engine::Routine FadeManager::FadeOut() {
  while (Image && opacity() < 1) {
    fadeAlpha += fadeTime * time().deltaTime();
    Paint();
    co_await engine::NextFrame();
  }
}

engine::Routine FadeManager::FadeIn() {
  while (Image && opacity() > 0) {
    fadeAlpha -= fadeTime * time().deltaTime();
    Paint();
    co_await engine::NextFrame();
  }
  if (Image) Image->SetEnabled(false);
}

void FadeManager::Paint() { Image->setColor({0, 0, 0, fadeAlpha}); }

float FadeManager::opacity() const { return Image->color().a; }

}  // namespace game

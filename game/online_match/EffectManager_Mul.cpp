/*
 * Shows an arrow's score on four images with sound and animation, and lights a hit flash that
 * switches itself off. StartPointUp picks which images to show and where they stand, and
 * ShowImages then sets all four, so nothing remains from the score before. HitEffect and
 * HitEffectReset share one effect object and one timed call.
 */
#include "game/online_match/EffectManager_Mul.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/online_match/SoundManager_Mul.h"

namespace game {

const engine::FieldTable& EffectManager_Mul::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("anim", &EffectManager_Mul::anim)
      .Add("viewImage", &EffectManager_Mul::viewImage)
      .Add("numSprite", &EffectManager_Mul::numSprite)
      .Add("hitEffect", &EffectManager_Mul::hitEffect);
  return table;
}

const engine::MethodTable& EffectManager_Mul::Methods() {
  static const engine::MethodTable table = engine::MethodTable().Add("HitEffectReset", &EffectManager_Mul::HitEffectReset);
  return table;
}

void EffectManager_Mul::Start() { ShowImages({false, false, false, false}); }

std::shared_ptr<engine::Sprite> EffectManager_Mul::Digit(int d) const {
  return d >= 0 && static_cast<size_t>(d) < numSprite.size() ? numSprite[static_cast<size_t>(d)] : nullptr;
}

// A 0 uses image 3 alone, a 7 uses images 0 and 1, and a 10 uses images 0 to 2 with a 1 as the
// first digit.
void EffectManager_Mul::StartPointUp(int point) {
  auto* sounds = SoundManager_Mul::Instance().get();
  if (point == 0) {
    ShowImages({false, false, false, true});
  } else if (point <= 9) {
    if (viewImage[1]) {
      viewImage[1]->setSprite(Digit(point));
      viewImage[1]->setAnchoredPosition({0, 0});
    }
    if (viewImage[0]) viewImage[0]->setAnchoredPosition({-1.3f, 0});
    ShowImages({true, true, false, false});
  } else {
    if (viewImage[1]) {
      viewImage[1]->setSprite(Digit(1));
      // The digit moves left of centre to make room for the second one, so the one-digit branch
      // has to put it back to 0.
      viewImage[1]->setAnchoredPosition({-0.7f, 0});
    }
    if (viewImage[0]) viewImage[0]->setAnchoredPosition({-1.8f, 0});
    if (viewImage[2]) viewImage[2]->setAnchoredPosition({0.7f, 0});
    ShowImages({true, true, true, false});
    if (sounds && sounds->audio_Cheer) sounds->audio_Cheer->Play();
  }
  // A score without a clip is shown silently; the images and the animation still play.
  if (sounds && sounds->audio_Num && point >= 0 && static_cast<size_t>(point) < sounds->numClip.size()) {
    sounds->audio_Num->setClip(sounds->numClip[static_cast<size_t>(point)]);
    sounds->audio_Num->Play();
  }
  if (anim) anim->SetTrigger("Play");
}

void EffectManager_Mul::HitEffect(engine::Vector3 pos) {
  if (!hitEffect) return;
  hitEffect->transform().setPosition(pos);
  hitEffect->SetActive(true);
  // A second hit 2 s after the first would otherwise be hidden after 1 s by the first hit's reset.
  CancelInvoke("HitEffectReset");
  Invoke("HitEffectReset", 3.0f);
}

void EffectManager_Mul::HitEffectReset() {
  if (hitEffect) hitEffect->SetActive(false);
}

void EffectManager_Mul::ShowImages(std::array<bool, 4> shown) {
  for (size_t i = 0; i < viewImage.size(); ++i)
    if (viewImage[i]) viewImage[i]->gameObject().SetActive(shown[i]);
}

}  // namespace game

#pragma once
// The screen fade of the range: a black veil in front of the eyes whose opacity runs to 1
// (fade out) or to 0 (fade in) at a rate per second.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class FadeManager : public engine::Component {
 public:
  static engine::Handle<FadeManager>& instance();
  // Both do nothing when the scene has no fade.
  static void StartFadeIn(float rate);
  static void StartFadeOut(float rate);

  engine::Handle<engine::CanvasGroup> fadeGroup;
  float alpha = 0;

  void Awake() override;

 private:
  struct InstanceSlot : engine::ClassWideField<engine::Handle<FadeManager>> {};
  engine::Routine CorFade(float target, float rate);
  void Apply();
};

}  // namespace game

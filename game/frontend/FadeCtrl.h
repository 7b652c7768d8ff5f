#pragma once
// A fade played by an animator: each call fires the trigger of the same name without "Start".
// First registered wins; it lives with its scene.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {
class Animator;
}

namespace game {

class FadeCtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)
 public:
  static engine::Handle<FadeCtrl>& instance();

  engine::Handle<engine::Animator> anim;

  void Awake() override;

  void StartFadeOut();
  void StartFadeIn();
  void StartTimeFadeOut();
  void StartTimeFadeIn();

 private:
  void Fire(const char* trigger);
};

}  // namespace game

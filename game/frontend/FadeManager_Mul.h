#pragma once
// The screen fade on the online archer's rig: a full-view black picture that clears at a rate
// per second. Leaving an online match has no fade-out, so StartFadeOut leaves the view as it is.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace game {

class FadeManager_Mul : public engine::Component {
  ENGINE_METHODS(engine::Component)
 public:
  engine::Handle<engine::Image> Image;
  float fadeAlpha = 0;
  float fadeTime = 0;

  void StartFadeIn(float m_fadeTime);
  void StartFadeOut(float m_fadeTime);

 private:
  engine::Coroutine fade_;
};

}  // namespace game

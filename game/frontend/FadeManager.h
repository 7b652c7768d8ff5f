#pragma once
// The screen fade of the single-play range (and of the lobby's way into it): a full-view black
// picture whose opacity runs to 1 (fade out) or to 0 (fade in) at a rate per second. After a fade
// out the view stays black until a fade in clears it and hides the picture.
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/frontend/ScreenFade.h"
#include "game/frontend/Singleton.h"

namespace game {

class FadeManager : public Singleton<FadeManager> {
  ENGINE_FIELDS(Singleton<FadeManager>)
 public:
  // Rate 1 takes about a second. Called on the scene's fade (a bare one, which shows nothing,
  // when the scene has none).
  static void StartFadeOut(float m_fadeTime);
  static void StartFadeIn(float m_fadeTime);

  engine::Handle<engine::Image> Image;
  float fadeAlpha = 0;
  float fadeTime = 0;

 private:
  void Begin(FadeWay way, float rate);

  engine::Coroutine fade_;
};

}  // namespace game

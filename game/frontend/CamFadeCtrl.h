#pragma once
// A black picture in front of a camera that fades the view in or out, one fade at a time: a new
// fade stops the running one. It can clear the view by itself when its scene starts. First
// registered wins; it lives with its scene.
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/frontend/ScreenFade.h"

namespace game {

class CamFadeCtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)
  ENGINE_FIELDS(engine::Component)
 public:
  static engine::Handle<CamFadeCtrl>& instance();

  bool FadeOnAwake = false;
  engine::Handle<engine::Image> blackImage;
  engine::Coroutine fadeCoroutine;
  float fadeAlpha = 0;
  float fadeTime = 0;

  void Awake() override;
  void Start() override;

  void StartFadeIn(float m_fadeTime);
  void StartFadeOut(float m_fadeTime);

 private:
  void Begin(FadeWay way, float rate);
};

}  // namespace game

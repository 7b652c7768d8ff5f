/*
 * Drives a black picture through ScreenFade, which does the actual fading. Awake registers the
 * component, and Start finds the picture and may begin the opening fade. Both public fades go
 * through Begin, so they share one opacity and one coroutine.
 */
#include "game/frontend/CamFadeCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

// Lists the fields that can be reached by name; the running coroutine is left out.
const engine::FieldTable& CamFadeCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("FadeOnAwake", &CamFadeCtrl::FadeOnAwake)
                                              .Add("blackImage", &CamFadeCtrl::blackImage)
                                              .Add("fadeAlpha", &CamFadeCtrl::fadeAlpha)
                                              .Add("fadeTime", &CamFadeCtrl::fadeTime);
  return table;
}

namespace {
// The view clears quickly when a scene opens with the veil down.
constexpr float kFadeOnAwakeRate = 0.35f;
}  // namespace

engine::Handle<CamFadeCtrl>& CamFadeCtrl::instance() { return RegisteredInstance<CamFadeCtrl>(); }

const engine::MethodTable& CamFadeCtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("StartFadeIn", &CamFadeCtrl::StartFadeIn)
                                               .Add("StartFadeOut", &CamFadeCtrl::StartFadeOut);
  return table;
}

// The result can be ignored, since a copy that loses has no further work to hold back here.
void CamFadeCtrl::Awake() { RegisterFirst(instance(), *this); }

void CamFadeCtrl::Start() {
  // The first child decides: when there is one, its picture replaces any assigned in the content,
  // even if it has none. The assigned picture counts only when there are no children.
  if (transform().childCount() > 0) blackImage = transform().GetChild(0).gameObject().GetComponent<engine::Image>();
  if (!blackImage) {
    engine::Log::Errorf("CamFadeCtrl \"{}\": its first child carries no picture; the view cannot fade", name());
    return;
  }
  // The picture may be stored switched off, so it is enabled before any fade needs it.
  blackImage->SetEnabled(true);
  if (FadeOnAwake) StartFadeIn(kFadeOnAwakeRate);
}

void CamFadeCtrl::StartFadeIn(float m_fadeTime) { Begin(FadeWay::In, m_fadeTime); }

void CamFadeCtrl::StartFadeOut(float m_fadeTime) { Begin(FadeWay::Out, m_fadeTime); }

void CamFadeCtrl::Begin(FadeWay way, float rate) {
  // The ScreenFade is a temporary made for this one call; opacity, rate and coroutine are kept in
  // this component's members, where the next fade finds them.
  ScreenFade(*this, blackImage, fadeAlpha, fadeTime, fadeCoroutine).Start(way, rate, FadePaint::BeforeStep);
}

}  // namespace game

/*
 * Passes four parameterless calls on to an animator as triggers, so the look and length of each
 * fade lie in the animator's content. Callers reach the registered component through instance(),
 * which is empty until an Awake has registered one.
 */
#include "game/frontend/FadeCtrl.h"

#include "engine/anim/Animator.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

engine::Handle<FadeCtrl>& FadeCtrl::instance() { return RegisteredInstance<FadeCtrl>(); }

const engine::MethodTable& FadeCtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("StartFadeOut", &FadeCtrl::StartFadeOut)
                                               .Add("StartFadeIn", &FadeCtrl::StartFadeIn)
                                               .Add("StartTimeFadeOut", &FadeCtrl::StartTimeFadeOut)
                                               .Add("StartTimeFadeIn", &FadeCtrl::StartTimeFadeIn);
  return table;
}

void FadeCtrl::Awake() {
  if (!RegisterFirst(instance(), *this)) return;
  // An animator assigned in the content is kept; only an empty handle is filled from the same
  // object.
  if (!anim) anim = GetComponent<engine::Animator>();
}

void FadeCtrl::StartFadeOut() { Fire("FadeOut"); }
void FadeCtrl::StartFadeIn() { Fire("FadeIn"); }
void FadeCtrl::StartTimeFadeOut() { Fire("TimeFadeOut"); }
void FadeCtrl::StartTimeFadeIn() { Fire("TimeFadeIn"); }

// The trigger names must exist in the animator's controller. Without an animator the call does
// nothing.
void FadeCtrl::Fire(const char* trigger) {
  if (anim) anim->SetTrigger(trigger);
}

}  // namespace game

/*
 * Builds animator controllers in which an any-state transition leads to each state, and the clips
 * such states can play. The two TriggerStates overloads differ only in whether a state brings a
 * clip. ShowClip turns each part into a curve on its Active property, where 1 shows the part and 0
 * hides it.
 */
#include "game/content/TriggerStates.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace game::content {

std::shared_ptr<engine::AnimatorController> TriggerStates(std::string name, std::initializer_list<const char*> states) {
  auto controller = engine::AnimatorController::Create(std::move(name));
  for (const char* s : states) {
    controller->AddState(s);
    controller->AddAnyStateTransition(s, s);
  }
  // The list needs at least one entry, since its first element is read unconditionally.
  controller->SetDefaultState(*states.begin());
  return controller;
}

std::shared_ptr<engine::AnimatorController> TriggerStates(std::string name, std::initializer_list<TriggerState> states) {
  auto controller = engine::AnimatorController::Create(std::move(name));
  for (const TriggerState& s : states) {
    controller->AddState(s.name, s.clip);
    controller->AddAnyStateTransition(s.name, s.name);
  }
  controller->SetDefaultState(states.begin()->name);
  return controller;
}

std::shared_ptr<engine::AnimationClip> ShowClip(std::string name, std::initializer_list<PartShown> parts) {
  float length = 0;
  // The clip lasts until its latest switch; with no delayed part its length is 0.
  for (const PartShown& part : parts) length = std::max(length, part.fromSeconds);
  auto clip = engine::AnimationClip::Create(std::move(name), length);
  for (const PartShown& part : parts) {
    const float after = part.shown ? 1.0f : 0.0f;
    // A part shown from 2 seconds on gets the keys (0, 0), (2, 0) and (2, 1): the two keys at the
    // same time make it jump instead of ramping. Without a delay, one key holds the final value.
    engine::AnimationCurve curve{{0, part.fromSeconds > 0 ? 1 - after : after}};
    if (part.fromSeconds > 0) {
      curve.AddKey({part.fromSeconds, 1 - after});
      curve.AddKey({part.fromSeconds, after});
    }
    clip->AddCurve(part.path, engine::AnimatedProperty::Active, std::move(curve));
  }
  return clip;
}

}  // namespace game::content

/*
 * Builds and searches the state graph that animators walk. States are linked by name rather than
 * by pointer, so a link may name a state added later, and a wrong name shows up only when an
 * animator follows it. Transitions sit in one list whose order decides which is tried first.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip) {
  for (auto& s : states_)
    if (s->name == name) {
      s->clip = std::move(clip);
      return *s;
    }
  // Copied here because name is moved from on the next line.
  if (defaultState_.empty()) defaultState_ = name;
  states_.push_back(std::make_unique<AnimatorState>(AnimatorState{std::move(name), std::move(clip), 1, {}}));
  return *states_.back();
}

AnimatorController& AnimatorController::SetNextOnEnd(std::string_view from, std::string to) {
  for (auto& s : states_)
    if (s->name == from) {
      // Only the from state is checked here; the target is looked up when the clip ends.
      s->nextOnEnd = std::move(to);
      return *this;
    }
  Log::Errorf("AnimatorController \"{}\": no state \"{}\" to leave at its end", name_, from);
  return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to, std::string trigger) {
  return Add(AnimatorTransition{std::move(from), std::move(to), std::move(trigger), true});
}

AnimatorController& AnimatorController::Add(AnimatorTransition t) {
  if (t.from.empty()) {
    // Kept ahead of the state-bound ones, so they are looked at first.
    auto firstBound = std::find_if(transitions_.begin(), transitions_.end(),
                                   [](const AnimatorTransition& x) { return !x.from.empty(); });
    // With any-A and bound-B held, adding any-C gives any-A, any-C, bound-B.
    transitions_.insert(firstBound, std::move(t));
  } else {
    transitions_.push_back(std::move(t));
  }
  return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string to, std::string trigger,
                                                              bool canTransitionToSelf) {
  return Add(AnimatorTransition{{}, std::move(to), std::move(trigger), canTransitionToSelf});
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  // An exact match by linear search; null tells the caller that the name is unknown.
  for (const auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

}  // namespace engine

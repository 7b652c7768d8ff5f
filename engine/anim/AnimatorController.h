#pragma once
// The state machine behind an Animator: named states that each play a clip, and the ways from one
// to another. Content code builds one per kind of object and registers it in Resources; every
// animator playing it shares it, and the per-object progress lives in the Animator.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // none: the state holds still and counts as finished
  float speed = 1;
  // When set, a non-looping clip that reaches its end moves on to this state.
  std::string nextOnEnd;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::string trigger;
  // A from-any transition into the state already playing restarts it, as a second "Hit" during
  // the hit reaction plays it again. Turn off to ignore the trigger there (it then stays set).
  bool canTransitionToSelf = true;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}
  static std::shared_ptr<AnimatorController> Create(std::string name) {
    return std::make_shared<AnimatorController>(std::move(name));
  }

  const std::string& name() const { return name_; }

  // The first state added is the default until another is named. Adding a name again gives
  // that state the new clip and keeps its other settings.
  AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> clip = nullptr);
  AnimatorController& SetNextOnEnd(std::string_view from, std::string to);
  AnimatorController& AddTransition(std::string from, std::string to, std::string trigger);
  AnimatorController& AddAnyStateTransition(std::string to, std::string trigger, bool canTransitionToSelf = true);
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorState* defaultState() const { return FindState(defaultState_); }
  const std::vector<std::unique_ptr<AnimatorState>>& states() const { return states_; }
  // From-any transitions first, then the others, each in the order added.
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

 private:
  AnimatorController& Add(AnimatorTransition t);
  std::string name_;
  std::string defaultState_;
  std::vector<std::unique_ptr<AnimatorState>> states_;  // stable addresses for the animators
  std::vector<AnimatorTransition> transitions_;
};

}  // namespace engine

#pragma once
// Animator controllers for panels that jump between named states, each reached from anywhere by
// the trigger of its own name: the shape of every panel animator the scenes give their menus.
// A state may play a clip that shows and hides parts of the panel.
#include <initializer_list>
#include <memory>
#include <string>

namespace engine {
class AnimatorController;
struct AnimationClip;
}  // namespace engine

namespace game::content {

struct TriggerState {
  const char* name;
  std::shared_ptr<engine::AnimationClip> clip;
};

// The first state is the one the animator starts in.
std::shared_ptr<engine::AnimatorController> TriggerStates(std::string name, std::initializer_list<const char*> states);
std::shared_ptr<engine::AnimatorController> TriggerStates(std::string name, std::initializer_list<TriggerState> states);

// A part below the animated object (a path of child names) and whether the clip shows it; from
// `fromSeconds` on when that is set, the other way until then.
struct PartShown {
  const char* path;
  bool shown;
  float fromSeconds = 0;
};
// Holds its parts so for as long as its state lasts: whatever else shows or hides them meanwhile,
// the panel looks the way its state says.
std::shared_ptr<engine::AnimationClip> ShowClip(std::string name, std::initializer_list<PartShown> parts);

}  // namespace game::content

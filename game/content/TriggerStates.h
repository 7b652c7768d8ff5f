#pragma once
// An animator controller for a panel that jumps between named states, each reached from anywhere
// by the trigger of its own name: the shape of every panel animator the scenes give their menus.
#include <initializer_list>
#include <memory>
#include <string>

namespace engine {
class AnimatorController;
}

namespace game::content {

// The first state is the one the animator starts in.
std::shared_ptr<engine::AnimatorController> TriggerStates(std::string name, std::initializer_list<const char*> states);

}  // namespace game::content

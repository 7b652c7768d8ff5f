#include "game/content/TriggerStates.h"

#include "engine/anim/AnimatorController.h"

namespace game::content {

std::shared_ptr<engine::AnimatorController> TriggerStates(std::string name, std::initializer_list<const char*> states) {
  auto controller = engine::AnimatorController::Create(std::move(name));
  for (const char* s : states) {
    controller->AddState(s);
    controller->AddAnyStateTransition(s, s);
  }
  controller->SetDefaultState(*states.begin());
  return controller;
}

}  // namespace game::content

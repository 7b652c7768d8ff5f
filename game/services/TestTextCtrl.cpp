/*
 * Finds a text label by name when the scene starts, then overwrites it on each button event;
 * without the label, Update does nothing.
 */
#include "game/services/TestTextCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace game {

void TestTextCtrl::Start() {
  // The label stays unset if either "Canvas" or its child "Text" is missing.
  if (engine::GameObject* canvas = world().Find("Canvas"))
    if (engine::Transform* t = canvas->transform().Find("Text")) label = t->gameObject().GetComponent<engine::Text>();
}

void TestTextCtrl::Update() {
  if (!label) return;
  auto& input = world().Service<engine::Input>();
  // Later lines win within a frame, as each overwrites the label.
  if (input.GetMouseButtonUp(0)) label->setText("TriggerUP");
  // If this and ControllerApp go down in one frame, "AppDown" is what remains.
  if (input.GetMouseButtonDown(0)) label->setText("TriggerDown");
  if (input.GetKeyDown(engine::KeyCode::ControllerApp)) label->setText("AppDown");
  if (input.GetKeyDown(engine::KeyCode::JoystickButton0)) label->setText("HeadDown");
}

}  // namespace game

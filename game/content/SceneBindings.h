#pragma once
// Wires a scene's widgets to component methods by name, the way a scene's event lists call them:
// through the component's method table, with the arguments fixed when the scene is built. A call
// to a component that has gone does nothing.
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {
class Button;
class Component;
class GameObject;
class Image;
class Slider;
class Toggle;
}  // namespace engine

namespace game::content {

void OnClick(engine::Button& button, engine::Component& target, std::string method,
             std::vector<engine::Value> args = {});
// On every change of the toggle, on or off.
void OnChange(engine::Toggle& toggle, engine::Component& target, std::string method, std::vector<engine::Value> args);
// Only when the toggle comes on, as one of a group of choices.
void OnSwitchedOn(engine::Toggle& toggle, engine::Component& target, std::string method,
                  std::vector<engine::Value> args);
void OnChange(engine::Slider& slider, engine::Component& target, std::string method, std::vector<engine::Value> args);

// The looks a slider and a toggle carry in a scene: the filled picture that shows the slider's
// value and the mark that shows a toggle on. Both follow every change, from code or the pointer.
void ShowValue(engine::Slider& slider, engine::Image& fill);
void ShowWhenOn(engine::Toggle& toggle, engine::GameObject& mark);

}  // namespace game::content

/*
 * Turns widget events into calls of component methods by name. The click and change bindings share
 * Call, which packs target, method and arguments into one closure that the widget's event then
 * holds. ShowValue and ShowWhenOn bypass it and tie a widget straight to the picture or object
 * that shows its state.
 */
#include "game/content/SceneBindings.h"

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game::content {

namespace {

std::function<void()> Call(engine::Component& target, std::string method, std::vector<engine::Value> args) {
  // A handle, not the reference, goes into the closure, because the widget's event can outlive the
  // component.
  engine::Handle<engine::Component> to(&target);
  return [to, method = std::move(method), args = std::move(args)] {
    if (engine::Component* c = to.get()) c->CallByName(method, args, "scene binding");
  };
}

}  // namespace

void OnClick(engine::Button& button, engine::Component& target, std::string method, std::vector<engine::Value> args) {
  button.onClick.AddListener(Call(target, std::move(method), std::move(args)));
}

void OnChange(engine::Toggle& toggle, engine::Component& target, std::string method, std::vector<engine::Value> args) {
  // The new state is dropped here, so the method receives just the fixed arguments, whichever way
  // the toggle went.
  toggle.onValueChanged.AddListener([call = Call(target, std::move(method), std::move(args))](bool) { call(); });
}

void OnSwitchedOn(engine::Toggle& toggle, engine::Component& target, std::string method,
                  std::vector<engine::Value> args) {
  toggle.onValueChanged.AddListener([call = Call(target, std::move(method), std::move(args))](bool on) {
    if (on) call();
  });
}

void OnChange(engine::Slider& slider, engine::Component& target, std::string method, std::vector<engine::Value> args) {
  slider.onValueChanged.AddListener([call = Call(target, std::move(method), std::move(args))](float) { call(); });
}

void ShowValue(engine::Slider& slider, engine::Image& fill) { slider.setFillImage(&fill); }

void ShowWhenOn(engine::Toggle& toggle, engine::GameObject& mark) {
  // Listeners run on later changes, so the mark is first matched to the toggle's present state.
  mark.SetActive(toggle.isOn());
  engine::Handle<engine::GameObject> shown(&mark);
  toggle.onValueChanged.AddListener([shown](bool on) {
    if (shown) shown->SetActive(on);
  });
}

}  // namespace game::content

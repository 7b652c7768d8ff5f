#pragma once
// Widgets the player works with the controller's pointer: buttons, toggles, sliders. Each has an
// interactable flag, a colour per visual state and events that game code listens to.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Event.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  constexpr bool operator==(const ColorBlock&) const = default;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component {
  ENGINE_FIELDS()
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // The own flag and every canvas group above: what a press actually needs.
  bool IsInteractable() const;

  const ColorBlock& colors() const { return colors_; }
  void setColors(const ColorBlock& colors);
  // The graphic the state colour is put on; the object's own graphic unless set.
  Handle<Graphic> targetGraphic() const;
  void setTargetGraphic(Handle<Graphic> graphic);
  SelectionState currentSelectionState() const;

  // The pointer, as the pointer module reports it.
  void OnPointerEnter();
  void OnPointerExit();
  void OnPointerDown();
  void OnPointerUp();

  void OnEnable() override;
  void OnDisable() override;
  // A canvas group may lock the widget without telling it; the look catches up in the frame a
  // group changed, the widget moved under other parents or it got its graphic.
  void LateUpdate() override;

 protected:
  Selectable() = default;
  // Pressed and released inside the widget while it could be used.
  virtual void OnClicked() {}
  void RefreshTint();

 private:
  ColorBlock colors_;
  mutable Handle<Graphic> targetGraphic_;
  bool targetChosen_ = false;  // set by code, even to nothing: never guess then
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  // What the last tint was worked out from.
  Handle<Graphic> tinted_;
  uint64_t tintedGroups_ = 0;
  uint64_t tintedAt_ = 0;
};

class Button final : public Selectable {
  ENGINE_FIELDS(Selectable)
 public:
  Event<> onClick;
  // A press by the player: nothing happens unless the button could be used right now.
  void Click();

 protected:
  void OnClicked() override { Click(); }
};

class Toggle;

// At most one toggle of a group is on; with allowSwitchOff false, exactly one once any is.
class ToggleGroup final : public Component {
  ENGINE_FIELDS()
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(const Toggle& toggle);
  void NotifyToggleOn(const Toggle& toggle, bool sendCallback);
  std::vector<Handle<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

class Toggle final : public Selectable {
  ENGINE_FIELDS(Selectable)
 public:
  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  Event<bool> onValueChanged;
  // The mark shown while the toggle is on, through every change from code, the pointer or the group.
  Handle<GameObject> checkmark() const { return checkmark_; }
  void setCheckmark(Handle<GameObject> mark);

  Handle<ToggleGroup> group() const { return group_; }
  void setGroup(Handle<ToggleGroup> group);
  // A press by the player flips it, when it could be used.
  void Click();

  void OnDestroy() override;

 protected:
  void OnClicked() override { Click(); }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  bool isOn_ = false;
  Handle<ToggleGroup> group_;
  Handle<GameObject> checkmark_;
};

class Slider final : public Selectable {
  ENGINE_FIELDS(Selectable)
 public:
  float minValue() const { return minValue_; }
  void setMinValue(float v);
  float maxValue() const { return maxValue_; }
  void setMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool on);

  // Clamped into the range, then rounded (halves to even) when wholeNumbers is set. Only a real
  // change fires onValueChanged.
  float value() const { return value_; }
  void setValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void setNormalizedValue(float t);
  Event<float> onValueChanged;
  // The pointer pressed or dragging on the track, `t` of the way from its minimum end; nothing
  // happens unless the slider could be used right now.
  void DragTo(float t);

  // The picture that shows the value, filled from the left as far as it goes, through every
  // change from code or the pointer.
  Handle<Image> fillImage() const { return fillImage_; }
  void setFillImage(Handle<Image> fill);

 private:
  void Set(float v, bool notify);
  float Constrain(float v) const;
  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  Handle<Image> fillImage_;
};

}  // namespace engine

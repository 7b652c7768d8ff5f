/*
 * Runs the widgets the pointer works: Selectable turns pointer reports into a visual state and a
 * click, and Button and Toggle act on that click. The look is a tint on a graphic, recomputed by
 * RefreshTint after a change here and by LateUpdate when something outside the widget has changed.
 * Toggle and Slider send their changes through one Set each, which updates the picture before it
 * calls listeners. A toggle and its group call each other, and the group lifts its own rule while
 * it does so.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventFields.h"

namespace engine {

template <>
struct FieldCodec<ColorBlock> {
  static const char* TypeName() { return "colours {normal, highlighted, pressed, disabled}"; }
  // Names that are absent leave their colours in `out` as they were. A bad entry makes the result
  // false, but the rest are still read, so one pass reports more than the first mistake.
  static bool Read(const nlohmann::ordered_json& j, ColorBlock& out, FieldReader& r, const std::string& at) {
    if (!j.is_object()) return r.Fault(at, "expected " + std::string(TypeName()) + ", found " + j.dump()), false;
    bool ok = true;
    for (const auto& [name, value] : j.items()) {
      Color* slot = name == "normal" ? &out.normalColor
                    : name == "highlighted" ? &out.highlightedColor
                    : name == "pressed" ? &out.pressedColor
                    : name == "disabled" ? &out.disabledColor : nullptr;
      if (!slot) {
        r.Fault(at + "/" + name, "unknown colour \"" + name + "\" of a widget's states");
        ok = false;
      } else {
        // The read stands left of `&& ok` on purpose: the other way round, one earlier failure
        // would skip the remaining colours.
        ok = FieldCodec<Color>::Read(value, *slot, r, at + "/" + name) && ok;
      }
    }
    return ok;
  }
  static nlohmann::ordered_json Write(const ColorBlock& c, FieldWriter& w) {
    return {{"normal", FieldCodec<Color>::Write(c.normalColor, w)},
            {"highlighted", FieldCodec<Color>::Write(c.highlightedColor, w)},
            {"pressed", FieldCodec<Color>::Write(c.pressedColor, w)},
            {"disabled", FieldCodec<Color>::Write(c.disabledColor, w)}};
  }
};

const FieldTable& Selectable::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("interactable", &Selectable::interactable, &Selectable::setInteractable)
                                      .Add("colors", &Selectable::colors, &Selectable::setColors)
                                      .Add("targetGraphic", &Selectable::targetGraphic, &Selectable::setTargetGraphic);
  return table;
}

const FieldTable& Button::Fields() {
  static const FieldTable table = FieldTable(InheritedFields()).Add("onClick", &Button::onClick);
  return table;
}

const FieldTable& ToggleGroup::Fields() {
  static const FieldTable table =
      FieldTable(InheritedFields())
          .Add("allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::setAllowSwitchOff);
  return table;
}

const FieldTable& Toggle::Fields() {
  // isOn is set without notice, so filling in this field does not fire the toggle's own
  // onValueChanged.
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
                                      .Add("group", &Toggle::group, &Toggle::setGroup)
                                      .Add("checkmark", &Toggle::checkmark, &Toggle::setCheckmark)
                                      .Add("onValueChanged", &Toggle::onValueChanged);
  return table;
}

const FieldTable& Slider::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("minValue", &Slider::minValue, &Slider::setMinValue)
                                      .Add("maxValue", &Slider::maxValue, &Slider::setMaxValue)
                                      .Add("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers)
                                      .Add("value", &Slider::value, &Slider::SetValueWithoutNotify)
                                      .Add("fillImage", &Slider::fillImage, &Slider::setFillImage)
                                      .Add("onValueChanged", &Slider::onValueChanged);
  return table;
}

// --- Selectable

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  RefreshTint();
}

bool Selectable::IsInteractable() const { return interactable_ && GroupsAllowInteraction(gameObject()); }

void Selectable::setColors(const ColorBlock& colors) {
  colors_ = colors;
  RefreshTint();
}

void Selectable::setTargetGraphic(Handle<Graphic> graphic) {
  // The old graphic goes back to white, or it would keep the last state's colour with nobody left
  // to change it.
  if (Graphic* old = targetGraphic_.get()) old->setTintColor(Color::white());
  targetGraphic_ = graphic;
  // Must be set before RefreshTint, which asks targetGraphic(): with a null handle and the flag
  // still false, that would pick the object's own graphic again.
  targetChosen_ = true;
  RefreshTint();
}

Handle<Graphic> Selectable::targetGraphic() const {
  // The widget's own image is often added after the button itself.
  if (!targetChosen_ && !targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
  return targetGraphic_;
}

// The order is the priority. A locked widget shows Disabled even while held, and a held one stays
// Pressed when the pointer slides off it.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerEnter() {
  pointerInside_ = true;
  RefreshTint();
}

void Selectable::OnPointerExit() {
  pointerInside_ = false;
  RefreshTint();
}

void Selectable::OnPointerDown() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  pointerDown_ = true;
  RefreshTint();
}

void Selectable::OnPointerUp() {
  // Worked out before the press is cleared. Sliding off and releasing there is no click, but
  // sliding back in before the release is.
  bool clicked = pointerDown_ && pointerInside_;
  pointerDown_ = false;
  RefreshTint();
  // Comes last, so code run by the click finds the press already over.
  if (clicked) OnClicked();
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
  // A press that began before the panel closed must not finish as a click when it reopens.
  pointerInside_ = false;
  pointerDown_ = false;
  RefreshTint();
}

void Selectable::LateUpdate() {
  // The revision is shared by the canvas groups, so a change in one unrelated to this widget also
  // causes a refresh, which merely sets the same colour again.
  const bool stale = CanvasGroup::interactionRevision() != tintedGroups_ || transform().ChangedSince(tintedAt_) ||
                     targetGraphic().get() != tinted_.get();
  if (stale) RefreshTint();
}

void Selectable::RefreshTint() {
  // What the tint is based on is noted even when there is no graphic. Otherwise LateUpdate would
  // find the notes out of date and refresh every frame.
  tinted_ = targetGraphic();
  Graphic* target = tinted_.get();
  tintedGroups_ = CanvasGroup::interactionRevision();
  tintedAt_ = world().transformClock();
  if (!target) return;
  switch (currentSelectionState()) {
    case SelectionState::Normal: target->setTintColor(colors_.normalColor); break;
    case SelectionState::Highlighted: target->setTintColor(colors_.highlightedColor); break;
    case SelectionState::Pressed: target->setTintColor(colors_.pressedColor); break;
    case SelectionState::Disabled: target->setTintColor(colors_.disabledColor); break;
  }
}

// --- Button

void Button::Click() {
  // Checked again here because Click can be called directly, and because the widget may have been
  // locked between press and release.
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

// --- ToggleGroup

void ToggleGroup::Register(Toggle& toggle) {
  // Registering twice keeps one entry.
  for (const auto& t : toggles_)
    if (t.get() == &toggle) return;
  toggles_.push_back(Handle<Toggle>(toggle));
}

void ToggleGroup::Unregister(const Toggle& toggle) {
  // Entries whose toggle has gone are swept out along the way.
  std::erase_if(toggles_, [&](const Handle<Toggle>& t) { return !t || t.get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// Returns a fresh list, so callers can switch toggles off while they loop over it.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& t : toggles_)
    if (Toggle* toggle = t.get(); toggle && toggle->isOn()) on.push_back(toggle);
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool allowed = allowSwitchOff_;
  allowSwitchOff_ = true;  // the rule guards the player's presses, not this call
  for (Toggle* toggle : ActiveToggles()) toggle->Set(false, sendCallback);
  allowSwitchOff_ = allowed;
}

void ToggleGroup::NotifyToggleOn(const Toggle& except, bool sendCallback) {
  bool allowed = allowSwitchOff_;
  // With the rule in force, Toggle::Set would ask the group whether another toggle is on before
  // each switch-off; lifting it lets every other toggle go off without that test.
  allowSwitchOff_ = true;  // the one turning on keeps the group non-empty
  for (Toggle* toggle : ActiveToggles())
    if (toggle != &except) toggle->Set(false, sendCallback);
  allowSwitchOff_ = allowed;
}

// --- Toggle

void Toggle::setGroup(Handle<ToggleGroup> group) {
  if (ToggleGroup* old = group_.get()) old->Unregister(*this);
  group_ = group;
  if (ToggleGroup* now = group_.get()) {
    now->Register(*this);
    // A toggle that joins while on wins: if A was on in the group and B joins on, A goes off with
    // its callback and B stays on.
    if (isOn_) now->NotifyToggleOn(*this, true);
  }
}

void Toggle::Click() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  // In a group that forbids switching off, pressing the only toggle that is on changes nothing,
  // because Set turns the request down.
  setIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* group = group_.get();
  if (group && !on && !group->allowSwitchOff()) {
    // The last toggle on stays on.
    bool another = false;
    for (Toggle* t : group->ActiveToggles()) another = another || t != this;
    if (!another) return;
  }
  // Stored before the group is told, so the group already counts this toggle as on. With A on and
  // B pressed, B becomes on, A goes off and fires false, then B fires true; B's listeners
  // therefore see A already off.
  isOn_ = on;
  if (GameObject* mark = checkmark_.get()) mark->SetActive(isOn_);
  if (group && on) group->NotifyToggleOn(*this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::setCheckmark(Handle<GameObject> mark) {
  checkmark_ = mark;
  // A new mark takes the current state at once, since Set touches it only on a change.
  if (GameObject* m = mark.get()) m->SetActive(isOn_);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

// --- Slider

float Slider::Constrain(float v) const {
  // The ends may be given in either order: with a minimum of 10 and a maximum of 0, a value of 12
  // becomes 10. NaN becomes the lower end.
  float lo = std::min(minValue_, maxValue_);
  float hi = std::max(minValue_, maxValue_);
  v = std::isnan(v) ? lo : Mathf::Clamp(v, lo, hi);
  if (wholeNumbers_) v = std::nearbyint(v);
  return v;
}

void Slider::setFillImage(Handle<Image> fill) {
  fillImage_ = fill;
  if (Image* image = fill.get()) {
    // The image's own type and fill method are overwritten, as a Simple image is not a filled one.
    image->setType(ImageType::Filled);
    image->setFillMethod(FillMethod::Horizontal);
    image->setFillAmount(normalizedValue());
  }
}

// A value is fitted to the range in force at the time: 5 set while the range is 0..1 is stored as
// 1, and widening the range later does not bring it back.
void Slider::Set(float v, bool notify) {
  float constrained = Constrain(v);
  const bool changed = constrained != value_;
  value_ = constrained;
  // A new range moves the fill even when the value stays.
  if (Image* image = fillImage_.get()) image->setFillAmount(normalizedValue());
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::setMinValue(float v) {
  if (std::isnan(v)) return;
  minValue_ = v;
  // Setting the value again refits it to the new range and may fire the event: value 2 with a new
  // minimum of 4 and a maximum of 10 becomes 4. A NaN bound is ignored and the old one stays.
  Set(value_, true);
}

void Slider::setMaxValue(float v) {
  if (std::isnan(v)) return;
  maxValue_ = v;
  Set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // Equal ends leave no length to divide by, so such a slider reads as empty.
  if (minValue_ == maxValue_) return 0;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::DragTo(float t) {
  if (IsInteractable()) setNormalizedValue(t);
}

// Goes through setValue, so rounding applies: over 0..10 with whole numbers, 0.37 gives 3.7 and is
// stored as 4, and dragging on to 0.41 gives 4 again and fires nothing.
void Slider::setNormalizedValue(float t) { setValue(Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(t))); }

}  // namespace engine

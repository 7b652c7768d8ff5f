/*
 * Lists the names of the widgets' enum values and fields, and answers the questions about a
 * graphic that depend on what surrounds it. Each field table starts from the inherited one and
 * adds its own rows. The drawn colour and the hit test ask the canvas groups on each call and
 * store nothing, so a change in a group shows at the next call.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

template <>
struct EnumNames<TextAnchor> {
  // The count is spelled out, so a new anchor needs a new row and a larger number. A larger number
  // alone would leave a last entry with a null name.
  static constexpr std::array<std::pair<TextAnchor, const char*>, 9> values{{{TextAnchor::UpperLeft, "UpperLeft"},
                                                                            {TextAnchor::UpperCenter, "UpperCenter"},
                                                                            {TextAnchor::UpperRight, "UpperRight"},
                                                                            {TextAnchor::MiddleLeft, "MiddleLeft"},
                                                                            {TextAnchor::MiddleCenter, "MiddleCenter"},
                                                                            {TextAnchor::MiddleRight, "MiddleRight"},
                                                                            {TextAnchor::LowerLeft, "LowerLeft"},
                                                                            {TextAnchor::LowerCenter, "LowerCenter"},
                                                                            {TextAnchor::LowerRight, "LowerRight"}}};
};
template <>
struct EnumNames<ImageType> {
  static constexpr std::array<std::pair<ImageType, const char*>, 2> values{
      {{ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}}};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::pair<FillMethod, const char*>, 3> values{
      {{FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial360, "Radial360"}}};
};

const FieldTable& Graphic::Fields() {
  // Built once, on the first call. The tint has no row, because it is a passing state put on by
  // another widget and not a setting of this one.
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("color", &Graphic::color, &Graphic::setColor)
                                      .Add("raycastTarget", &Graphic::raycastTarget, &Graphic::setRaycastTarget);
  return table;
}

const FieldTable& Text::Fields() {
  // Rows name the setters, so their rules hold here too: a fontSize of -3 becomes 0.
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("text", &Text::text, &Text::setText)
                                      .Add("fontSize", &Text::fontSize, &Text::setFontSize)
                                      .Add("alignment", &Text::alignment, &Text::setAlignment)
                                      .Add("font", &Text::font, &Text::setFont);
  return table;
}

const FieldTable& Image::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("sprite", &Image::sprite, &Image::setSprite)
                                      .Add("type", &Image::type, &Image::setType)
                                      .Add("fillMethod", &Image::fillMethod, &Image::setFillMethod)
                                      .Add("fillAmount", &Image::fillAmount, &Image::setFillAmount)
                                      .Add("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect);
  return table;
}

Color Graphic::drawColor() const {
  // Plain products per channel: a colour alpha of 0.8 under a tint alpha of 0.5 gives 0.4, and a
  // group alpha of 0.5 brings that to 0.2.
  Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
  c.a *= GroupAlpha(gameObject());
  return c;
}

// Asking can add a component, so this may change the object's component list and cannot be const.
RectTransform& Graphic::rectTransform() {
  if (RectTransform* box = GetComponent<RectTransform>()) return *box;
  return gameObject().AddComponent<RectTransform>();
}

bool Graphic::IsHittable(Vector2 screenPoint) const {
  if (!raycastTarget_ || !isActiveAndEnabled() || !GroupsBlockRaycasts(gameObject())) return false;
  for (const auto& component : gameObject().components()) {
    // RaycastFilter is no Component, so the filter is found by a cast across to the other base. A
    // single enabled filter that says no is enough; with no filters the answer stays true.
    const auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
    if (filter && component->enabled() && !filter->IsRaycastLocationValid(screenPoint)) return false;
  }
  return true;
}

// NaN has to be caught before the clamp, since its comparisons are false and the result would hang
// on how the clamp is written. 1.5 becomes 1.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

}  // namespace engine

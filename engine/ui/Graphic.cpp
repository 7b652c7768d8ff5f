#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

Color Graphic::drawColor() const {
  Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
  c.a *= GroupAlpha(gameObject());
  return c;
}

RectTransform& Graphic::rectTransform() {
  if (RectTransform* box = GetComponent<RectTransform>()) return *box;
  return gameObject().AddComponent<RectTransform>();
}

bool Graphic::IsHittable(Vector2 screenPoint) const {
  if (!raycastTarget_ || !isActiveAndEnabled() || !GroupsBlockRaycasts(gameObject())) return false;
  for (const auto& component : gameObject().components()) {
    const auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
    if (filter && component->enabled() && !filter->IsRaycastLocationValid(screenPoint)) return false;
  }
  return true;
}

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

}  // namespace engine

#include "engine/ui/Canvas.h"

namespace engine {

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return *root;
}

Vector2 RectTransform::pivotInCanvas() const {
  if (gameObject().GetComponent<Canvas>()) return Vector2{};
  Vector2 p = anchoredPosition_;
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    // The canvas's own box is the origin; boxes above it belong to another layout.
    if (t->gameObject().GetComponent<Canvas>()) break;
    if (const RectTransform* box = t->gameObject().GetComponent<RectTransform>()) p += box->anchoredPosition_;
  }
  return p;
}

Rect RectTransform::rectInCanvas() const {
  Vector2 p = pivotInCanvas();
  return Rect{p.x - pivot_.x * sizeDelta_.x, p.y - pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
}

void CanvasGroup::setAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : Mathf::Clamp01(a); }

float GroupAlpha(const GameObject& object) {
  float alpha = 1;
  ForEachCanvasGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.alpha();
    return true;
  });
  return alpha;
}

bool GroupsAllowInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachCanvasGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
  return allowed;
}

bool GroupsBlockRaycasts(const GameObject& object) {
  bool blocks = true;
  ForEachCanvasGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts(); });
  return blocks;
}

}  // namespace engine

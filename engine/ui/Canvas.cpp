/*
 * Works out widget boxes and the combined effect of canvas groups by walking up the transform
 * parents, and lists the components' fields by name. Positions and group effects are computed
 * afresh on each call, so moving or reparenting a widget needs no notice. Changes to whether
 * groups lock their widgets also advance a shared revision that lets callers know when to ask
 * again.
 */
#include "engine/ui/Canvas.h"

namespace engine {

// A new render mode needs its pair here and a larger array size. The specialization has to be
// declared before anything uses it.
template <>
struct EnumNames<RenderMode> {
  static constexpr std::array<std::pair<RenderMode, const char*>, 2> values{
      {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {RenderMode::WorldSpace, "WorldSpace"}}};
};

const FieldTable& Canvas::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("renderMode", &Canvas::renderMode, &Canvas::setRenderMode)
                                      .Add("worldCamera", &Canvas::worldCamera, &Canvas::setWorldCamera)
                                      .Add("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder);
  return table;
}

const FieldTable& RectTransform::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("anchoredPosition", &RectTransform::anchoredPosition,
                                           &RectTransform::setAnchoredPosition)
                                      .Add("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
                                      .Add("pivot", &RectTransform::pivot, &RectTransform::setPivot);
  return table;
}

const FieldTable& CanvasGroup::Fields() {
  static const FieldTable table =
      FieldTable(InheritedFields())
          .Add("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
          .Add("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable)
          .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts)
          .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::setIgnoreParentGroups);
  return table;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  // Does not stop at the first canvas found: each one higher up replaces the last, so the topmost
  // wins.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return *root;
}

Vector2 RectTransform::pivotInCanvas() const {
  // An object with a canvas is itself the origin, so its own anchoredPosition is ignored.
  if (gameObject().GetComponent<Canvas>()) return Vector2{};
  Vector2 p = anchoredPosition_;
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    // The canvas's own box is the origin; boxes above it belong to another layout.
    if (t->gameObject().GetComponent<Canvas>()) break;
    // Parents without a box add nothing. A widget at (10, 5) in a panel at (100, 0) gives (110,
    // 5); the panel's size and pivot play no part.
    if (const RectTransform* box = t->gameObject().GetComponent<RectTransform>()) p += box->anchoredPosition_;
  }
  return p;
}

Rect RectTransform::rectInCanvas() const {
  Vector2 p = pivotInCanvas();
  // With the pivot at (10, 0), pivot (0.5, 0.5) and size 100 by 40, the bottom-left corner is
  // (-40, -20).
  return Rect{p.x - pivot_.x * sizeDelta_.x, p.y - pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
}

void CanvasGroup::setInteractable(bool on) {
  // Setting the same value leaves the revision alone, so widgets are not made to ask their groups
  // again for nothing.
  if (interactable_ == on) return;
  interactable_ = on;
  InteractionChanged();
}

void CanvasGroup::setIgnoreParentGroups(bool on) {
  // This changes which groups higher up count, so it can lock or free widgets just as interactable
  // does.
  if (ignoreParentGroups_ == on) return;
  ignoreParentGroups_ = on;
  InteractionChanged();
}

// NaN is caught first because comparisons with it are false, so clamping cannot be relied on to
// remove it.
void CanvasGroup::setAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : Mathf::Clamp01(a); }

// Nested fades multiply: two groups at 0.5 give 0.25. The visitor returns true throughout, so only
// ignoreParentGroups or the top of the hierarchy ends the walk.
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
  // The assignment is also the visitor's answer, so the walk ends at the first group that locks.
  // With no enabled groups the result stays true.
  ForEachCanvasGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
  return allowed;
}

bool GroupsBlockRaycasts(const GameObject& object) {
  bool blocks = true;
  ForEachCanvasGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts(); });
  return blocks;
}

}  // namespace engine

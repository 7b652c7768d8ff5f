#pragma once
// Where interface widgets live: the canvas that holds them, the 2-D box of each widget and the
// groups that fade or lock a whole panel at once. All of it is state a renderer reads later.
#include <atomic>
#include <cstdint>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Component {
  ENGINE_FIELDS()
 public:
  // The headset has no flat screen to draw over, so the game's canvases float in the world.
  RenderMode renderMode() const { return renderMode_; }
  void setRenderMode(RenderMode mode) { renderMode_ = mode; }
  // The head camera whose pointer rays this canvas answers; the renderer reads it to turn a
  // screen point into canvas units (see ScreenToCanvas).
  Handle<Transform> worldCamera() const { return worldCamera_; }
  void setWorldCamera(Handle<Transform> camera) { worldCamera_ = camera; }
  // Higher draws later, over lower; hits go to the higher canvas first.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // The outermost canvas above this one (itself when it has no canvas parent).
  Canvas& rootCanvas();

 private:
  RenderMode renderMode_ = RenderMode::WorldSpace;
  Handle<Transform> worldCamera_;
  int sortingOrder_ = 0;
};

// A widget's box in its canvas: the pivot sits at anchoredPosition, measured from the pivot point
// of the parent's box (from the canvas origin for a widget with no box above it). There are no
// separate anchors; the game lays its panels out in fixed sizes.
class RectTransform final : public Component {
  ENGINE_FIELDS()
 public:
  bool isBehaviour() const override { return false; }

  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(Vector2 p) { anchoredPosition_ = p; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vector2 s) { sizeDelta_ = s; }
  // 0..1 across the box; (0.5, 0.5) is the centre.
  Vector2 pivot() const { return pivot_; }
  void setPivot(Vector2 p) { pivot_ = p; }

  // The box in canvas units, following anchored positions up through the parents' boxes.
  Rect rectInCanvas() const;
  Vector2 pivotInCanvas() const;

 private:
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
};

// Fades, locks or makes pointer-transparent everything under its object.
class CanvasGroup final : public Component {
  ENGINE_FIELDS()
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float a);
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  // Groups further up stop counting from this one, as for a pop-up that must stay usable while
  // the panel behind it is locked.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool on);

  // Moves on whenever any group anywhere may lock or free widgets differently, so that a widget
  // asks its groups again only then.
  static uint64_t interactionRevision() { return interactionRevision_.load(std::memory_order_relaxed); }

  void OnEnable() override { InteractionChanged(); }
  void OnDisable() override { InteractionChanged(); }
  void OnDestroy() override { InteractionChanged(); }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;

  static void InteractionChanged() { interactionRevision_.fetch_add(1, std::memory_order_relaxed); }
  static inline std::atomic<uint64_t> interactionRevision_{0};
};

// Walks the enabled groups from `object` upwards, stopping after one that ignores its parents;
// `visit` returns false to stop early. A disabled group counts for nothing.
template <class F>
void ForEachCanvasGroup(const GameObject& object, F&& visit);

// What the groups above `object` allow.
float GroupAlpha(const GameObject& object);
bool GroupsAllowInteraction(const GameObject& object);
bool GroupsBlockRaycasts(const GameObject& object);

template <class F>
void ForEachCanvasGroup(const GameObject& object, F&& visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!visit(*group)) return;
      stop = stop || group->ignoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace engine

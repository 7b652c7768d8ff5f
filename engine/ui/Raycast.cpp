/*
 * Finds the graphics under a point by walking each root canvas in draw order and reading that list
 * backwards. Roots are sorted first, so a hit on a higher canvas comes before those on lower ones.
 */
#include "engine/ui/Raycast.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// All four edges count as inside, so a point on the shared edge of two boxes hits both.
bool Contains(const Rect& r, Vector2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

// Graphics in draw order: parents before children, siblings in order.
void CollectInDrawOrder(const Transform& t, std::vector<Graphic*>& out) {
  for (Graphic* g : t.gameObject().GetComponents<Graphic>()) out.push_back(g);
  for (const Transform* child : t.children()) CollectInDrawOrder(*child, out);
}

}  // namespace

std::vector<Graphic*> RaycastAll(World& world, Vector2 screenPoint, const ScreenToCanvas& toCanvas) {
  std::vector<Canvas*> roots;
  // Only roots are kept: walking a root's tree also reaches the canvases nested in it, and
  // starting from those too would list their graphics twice. Their own sortingOrder plays no part
  // here.
  for (Canvas* c : world.FindObjectsOfType<Canvas>())
    if (&c->rootCanvas() == c) roots.push_back(c);
  // Equal orders keep the order the world lists them in.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() > b->sortingOrder(); });

  std::vector<Graphic*> hits;
  for (Canvas* root : roots) {
    std::vector<Graphic*> drawn;
    CollectInDrawOrder(root->transform(), drawn);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
      Graphic* g = *it;
      // This may be a nested canvas rather than `root`, and the point is mapped for it.
      Canvas* canvas = g->canvas();
      if (!canvas || !g->IsHittable(screenPoint)) continue;
      std::optional<Vector2> local = toCanvas ? toCanvas(*canvas, screenPoint) : std::optional<Vector2>(screenPoint);
      if (local && Contains(g->rectTransform().rectInCanvas(), *local)) hits.push_back(g);
    }
  }
  return hits;
}

}  // namespace engine

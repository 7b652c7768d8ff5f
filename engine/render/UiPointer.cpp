/*
 * Turns the pointer's position and button changes into calls on controls. Update asks ControlUnder
 * for the control in front, sends exit and enter when it differs from hovered_, then plays the
 * button changes in order against pressed_. A press takes the hovered control, and the release
 * goes to that same control even if the pointer has since moved off it.
 */
#include "engine/render/UiPointer.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/WidgetPlacement.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// A handler that throws a std::exception is logged and the update carries on with its next step;
// other thrown types pass through.
template <class F>
void Guarded(const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Errorf("Pointer {}: {}", what, e.what());
  }
}

}  // namespace

Selectable* UiPointer::ControlUnder(const World& world, const ViewCamera& camera, Vector2 pointer) {
  Ray3 ray = camera.ScreenRay(pointer);
  Selectable* best = nullptr;
  float bestDistance = 0;
  int bestOrder = 0;
  for (Graphic* g : world.FindObjectsOfType<Graphic>()) {
    if (!g->IsHittable(pointer)) continue;
    auto quad = WidgetPlacement::Place(*g);
    if (!quad) continue;
    auto hit = WidgetPlacement::Intersect(*quad, ray);
    if (!hit) continue;
    // Place returns nothing for a graphic without a canvas, so canvas() is not null here. Nested
    // canvases compete by the order of their outermost one.
    int order = g->canvas()->rootCanvas().sortingOrder();
    // A higher sorting order wins; then the nearer box, as the widget drawn over the other; on one
    // plane the later widget, which is drawn over the earlier (an ad's close button on its picture).
    bool better = !best || order > bestOrder || (order == bestOrder && hit->distance <= bestDistance + 1e-4f);
    if (!better) continue;
    Selectable* control = g->GetComponentInParent<Selectable>();
    // Skipping here leaves the best so far untouched, so a plain picture in front does not hide a
    // button behind it.
    if (!control || !control->isActiveAndEnabled()) continue;
    best = control;
    bestDistance = hit->distance;
    bestOrder = order;
  }
  return best;
}

void UiPointer::Update(World& world, const ViewCamera& camera, Vector2 pointer, const std::vector<bool>& buttonChanges) {
  World::Scope scope(world);
  Handle<Selectable> under(ControlUnder(world, camera, pointer));
  if (!(under == hovered_)) {
    if (Selectable* old = hovered_.get()) Guarded("exit", [&] { old->OnPointerExit(); });
    hovered_ = under;
    if (Selectable* now = hovered_.get()) Guarded("enter", [&] { now->OnPointerEnter(); });
  }
  auto drag = [&] {
    if (auto* slider = dynamic_cast<Slider*>(pressed_.get())) Guarded("drag", [&] { Drag(*slider, camera, pointer); });
  };
  for (bool down : buttonChanges) {
    if (down) {
      pressed_ = hovered_;
      if (Selectable* s = pressed_.get()) Guarded("press", [&] { s->OnPointerDown(); });
      drag();
    } else {
      // The slider gets its last position before it hears of the release. A press and release
      // within one frame therefore still move it.
      drag();
      if (Selectable* s = pressed_.get()) Guarded("release", [&] { s->OnPointerUp(); });
      pressed_.reset();
    }
  }
  drag();
}

void UiPointer::Drag(Slider& slider, const ViewCamera& camera, Vector2 pointer) {
  Graphic* track = slider.targetGraphic().get();
  if (!track) track = slider.GetComponent<Graphic>();
  if (!track) return;
  auto quad = WidgetPlacement::Place(*track);
  if (!quad || quad->box.width <= 0) return;
  auto hit = WidgetPlacement::IntersectPlane(*quad, camera.ScreenRay(pointer));
  // With x = -50 and width = 100, a hit at 25 gives 0.75 and one at 80 gives 1.3. The plane is
  // used, not the box, so a held slider still gets values past its ends.
  if (hit) slider.DragTo((hit->point.x - quad->box.x) / quad->box.width);
}

}  // namespace engine

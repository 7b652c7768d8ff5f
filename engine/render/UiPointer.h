#pragma once
// The pointer on the panels: the mouse's ray from the eye, as the controller's ray would be on the
// headset. Each frame it finds the button under the pointer and tells it when the pointer enters,
// leaves, presses and lets go, so a click on "Start" reaches the game as a press of the trigger on
// it would. Hits follow the boxes the window draws, so what a person sees is what the pointer hits.
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/ViewCamera.h"
#include "engine/ui/Selectable.h"

namespace engine {

class World;

class UiPointer {
 public:
  // Between frames, with the camera the last picture was drawn from and the button's changes since
  // the last frame in the order they came (true a press, false a release).
  void Update(World& world, const ViewCamera& camera, Vector2 pointer, const std::vector<bool>& buttonChanges);
  Selectable* hovered() const { return hovered_.get(); }

  // The front-most widget under the pointer that a person could press, and the control it belongs to.
  static Selectable* ControlUnder(const World& world, const ViewCamera& camera, Vector2 pointer);

 private:
  // A slider held by the pointer follows it along its track, past its ends too.
  static void Drag(Slider& slider, const ViewCamera& camera, Vector2 pointer);

  Handle<Selectable> hovered_;
  Handle<Selectable> pressed_;
};

}  // namespace engine

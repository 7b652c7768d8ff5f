/*
 * Hands the scene's head and controller transforms to the world's headset rig when the object
 * wakes, then hands over itself.
 */
#include "engine/platform/TrackedRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadsetRig.h"

namespace engine {

const FieldTable& TrackedRig::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("head", &TrackedRig::head)
                                      .Add("controller", &TrackedRig::controller)
                                      .Add("catchPoint", &TrackedRig::catchPoint);
  return table;
}

void TrackedRig::Awake() {
  auto& rig = world().Service<HeadsetRig>();
  if (Transform* h = head.get()) rig.BindHead(*h);
  if (Transform* c = controller.get()) {
    // Read before BindController, because the rig moves the controller once it is bound. Kept in
    // this object's own space, so it holds when the rig object moves or turns.
    controllerRest_ = transform().InverseTransformPoint(c->position());
    rig.BindController(*c);
  }
  rig.BindRig(*this);
}

Vector3 TrackedRig::CatchPointInRig() const {
  const Transform* point = catchPoint.get();
  // Without a catch point the answer is the rig's origin, itself a possible place; HasCatchPoint()
  // tells the two apart.
  return point ? transform().InverseTransformPoint(point->position()) : Vector3{};
}

}  // namespace engine

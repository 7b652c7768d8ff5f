#pragma once
// The scene's headset rig, on the rig's own object: the transforms the tracked head and controller
// move, and the point the hand must reach to take an arrow. The headset rig moves what it names,
// and the desktop stand-in for a headset reads from it where the controller rests and where the
// quiver is, so the engine needs no names, tags or numbers of any scene.
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class TrackedRig final : public Component {
  ENGINE_FIELDS()
 public:
  Handle<Transform> head;
  Handle<Transform> controller;
  // Where the hand takes an arrow; none on a rig without a quiver.
  Handle<Transform> catchPoint;

  // Binds the head and controller and notes where the scene placed the controller.
  void Awake() override;

  // In the rig's space: the controller's place as the scene put it, and the catch point's.
  Vector3 controllerRest() const { return controllerRest_; }
  bool HasCatchPoint() const { return catchPoint.alive(); }
  Vector3 CatchPointInRig() const;

 private:
  Vector3 controllerRest_;
};

}  // namespace engine

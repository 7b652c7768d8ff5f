#pragma once
// The bow's scope camera: stays where it was put and slowly turns to face where its pick-up
// (the head, or the aim point while the overlay is locked) looks, without roll.
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

class ScopeCamCtrl : public engine::Component {
  ENGINE_FIELDS()
 public:
  engine::Handle<engine::Transform> scopeTrPickup;
  engine::Quaternion tempQuternion;

  void Start() override;
  void Update() override;
};

}  // namespace game

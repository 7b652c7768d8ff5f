#pragma once
// A target face: scores a hit by the distance of the aimed point from its centre against ring
// radii measured from marker objects when the scene starts.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class ObjectTemplate;
class SpriteRenderer;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class TargetCtrl : public engine::Component {
  ENGINE_FIELDS(engine::Component)
 public:
  static constexpr float kMissDistance = 9999.0f;

  std::vector<float> pointDistance;
  int ownerNum = 0;
  std::shared_ptr<engine::ObjectTemplate> XShape;
  engine::Handle<engine::GameObject> particle;
  std::array<engine::Handle<engine::Transform>, 11> pointGO;
  engine::Handle<engine::SpriteRenderer> shotPointCircle;

  void Start() override;
  void HitTarget(int playerNum, engine::Vector3 hitPoint, bool isExtra);

  // The ring (1 to 10) that holds a point at distance d from the centre, or 0 outside ring 1.
  int ScoreFor(float d) const;
};

}  // namespace game

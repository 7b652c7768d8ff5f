#pragma once
// The score pop-up of one shooter: the points of each scored arrow, at the target face or in
// front of the player.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Image;
class Transform;
}  // namespace engine

namespace game {

class PointUpEffect : public engine::Component {
  ENGINE_FIELDS(engine::Component)
 public:
  engine::Handle<engine::Transform> trans;
  std::array<engine::Handle<engine::Image>, 4> viewImage;  // companion, digit, second digit of a ten, zero
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Transform> ArrowCam;

  void Start() override;
  void StartPointUp(int point, engine::Vector3 position, bool Type);

 private:
  void ShowImages(std::array<bool, 4> shown);
};

}  // namespace game

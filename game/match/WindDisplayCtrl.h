#pragma once
// A wind display: an arrow turned to the wind and its force, as text or as two digit pictures.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class WindDisplayCtrl : public engine::Component {
  ENGINE_FIELDS(engine::Component)
 public:
  bool isImageText = false;
  engine::Handle<engine::Text> windText;
  std::array<engine::Handle<engine::Image>, 2> windImageText;
  engine::Handle<engine::Transform> windArrow;

  void SetWindState(engine::Quaternion rotation, float windForce);

  // The force with one decimal, "3.5"; the two digits the pictures show, 3.47 -> 3 and 4.
  static std::string FormatForce(float windForce);
  static std::array<int, 2> ForceDigits(float windForce);
};

}  // namespace game

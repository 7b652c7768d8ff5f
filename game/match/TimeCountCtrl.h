#pragma once
// A shot-clock display: the seconds left and a three-lamp traffic light.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class TimeCountCtrl : public engine::Component {
  ENGINE_FIELDS(engine::Component)
 public:
  bool isImageText = false;
  engine::Handle<engine::Text> text;
  std::array<engine::Handle<engine::Image>, 2> imageText;   // tens, ones
  std::array<engine::Handle<engine::Image>, 3> lightImage;  // red, yellow, green

  void Awake() override;
  void StartCount();
  void SetlightState(int state);
  void SetText(float currentTime);

 private:
  void Lamps(bool red, bool yellow, bool green);
};

}  // namespace game

#pragma once
// An online shot-clock display: the whole seconds left, as text or as two digit pictures, and
// three lights (state 0 green, 1 yellow, 2 red).
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class Time_Ctrl_Mul : public engine::Component {
  ENGINE_FIELDS()
 public:
  bool isImageText = false;
  engine::Handle<engine::Text> text;
  std::array<engine::Handle<engine::Image>, 2> imageText;   // tens, units
  std::array<engine::Handle<engine::Image>, 3> lightImage;  // red, yellow, green
  std::vector<std::shared_ptr<engine::Sprite>> numSprite;
  int lightState = -1;

  void SetText(float currentTime);
  void SetlightState(int state);
  void StartCount();
  // The seconds left and the light they call for: green from 10 s, yellow from 5 s, red below.
  void ShowTime(float currentTime);

 private:
  void Lights(bool red, bool yellow, bool green);
  std::shared_ptr<engine::Sprite> Digit(int d) const;
};

}  // namespace game

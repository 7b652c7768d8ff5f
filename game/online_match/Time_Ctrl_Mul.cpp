/*
 * Shows the remaining seconds, as text or as digit pictures, and picks one of three lights to
 * match. ShowTime drives both from one time value, while SetText and SetlightState can also be
 * used separately.
 */
#include "game/online_match/Time_Ctrl_Mul.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {

const engine::FieldTable& Time_Ctrl_Mul::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("isImageText", &Time_Ctrl_Mul::isImageText)
      .Add("text", &Time_Ctrl_Mul::text)
      .Add("imageText", &Time_Ctrl_Mul::imageText)
      .Add("lightImage", &Time_Ctrl_Mul::lightImage)
      .Add("numSprite", &Time_Ctrl_Mul::numSprite);
  return table;
}

// A digit without a picture gives a null sprite instead of an index past the end.
std::shared_ptr<engine::Sprite> Time_Ctrl_Mul::Digit(int d) const {
  return d >= 0 && static_cast<size_t>(d) < numSprite.size() ? numSprite[static_cast<size_t>(d)] : nullptr;
}

void Time_Ctrl_Mul::SetText(float currentTime) {
  // Without the clamp, -0.3 would be floored to -1.
  const float t = std::max(currentTime, 0.0f);
  const int whole = static_cast<int>(std::floor(t));
  if (!isImageText) {
    if (text) text->setText(std::to_string(whole));
    return;
  }
  // 47.8 gives tens 4 and units 7. At 7.2 the tens are 0 and that picture is hidden, so no leading
  // zero appears.
  const int tens = whole / 10;
  const int units = static_cast<int>(std::fmod(t, 10.0f));
  if (imageText[0]) {
    imageText[0]->gameObject().SetActive(tens != 0);
    if (tens != 0) imageText[0]->setSprite(Digit(tens));
  }
  if (imageText[1]) imageText[1]->setSprite(Digit(units));
}

void Time_Ctrl_Mul::SetlightState(int state) {
  if (state < 0 || state > 2) return;
  lightState = state;
  Lights(state == 2, state == 1, state == 0);
}

void Time_Ctrl_Mul::ShowTime(float currentTime) {
  SetText(currentTime);
  // The light follows the exact time and not the rounded digits: 9.9 reads 9 and is already
  // yellow, 4.9 reads 4 and is red.
  SetlightState(currentTime >= 10 ? 0 : currentTime >= 5 ? 1 : 2);
}

void Time_Ctrl_Mul::StartCount() {
  if (!isImageText && text) text->gameObject().SetActive(true);
  // Lights red directly, leaving lightState as it was.
  Lights(true, false, false);
}

void Time_Ctrl_Mul::Lights(bool red, bool yellow, bool green) {
  const bool on[] = {red, yellow, green};
  for (size_t i = 0; i < lightImage.size(); ++i)
    if (lightImage[i]) lightImage[i]->gameObject().SetActive(on[i]);
}

}  // namespace game

/*
 * Shows remaining seconds as text or as two digit pictures, and switches three lamps of which at
 * most one is lit. Awake hides the display, StartCount brings it up with the red lamp, and after
 * that the caller feeds in states and times. The digit pictures belong to GameManager, so picture
 * mode changes nothing while there is none.
 */
#include "game/match/TimeCountCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/match/GameManager.h"

namespace game {

const engine::FieldTable& TimeCountCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("isImageText", &TimeCountCtrl::isImageText)
                                              .Add("text", &TimeCountCtrl::text)
                                              .Add("imageText", &TimeCountCtrl::imageText)
                                              .Add("lightImage", &TimeCountCtrl::lightImage);
  return table;
}

void TimeCountCtrl::Awake() {
  if (text && !isImageText) text->gameObject().SetActive(false);
  Lamps(false, false, false);
}

void TimeCountCtrl::StartCount() {
  if (text && !isImageText) text->gameObject().SetActive(true);
  Lamps(true, false, false);
}

void TimeCountCtrl::SetlightState(int state) {
  switch (state) {
    case 2: Lamps(true, false, false); break;
    case 1: Lamps(false, true, false); break;
    case 0: Lamps(false, false, true); break;
    // A state outside 0 to 2 leaves the lamps as they were.
    default: break;
  }
}

void TimeCountCtrl::SetText(float currentTime) {
  // Negative time shows as 0, which also keeps the digit indices below from going negative.
  float t = std::max(currentTime, 0.0f);
  int whole = static_cast<int>(std::floor(t));
  if (!isImageText) {
    if (text) text->setText(std::to_string(whole));
    return;
  }
  auto& gm = GameManager::instance();
  if (!gm) return;
  // A number without a picture gives null instead of reading past the list: 125 seconds makes tens
  // 12, too high for a set of ten pictures.
  auto digit = [&](int d) { return static_cast<size_t>(d) < gm->numSprite.size() ? gm->numSprite[static_cast<size_t>(d)] : nullptr; };
  int tens = whole / 10;
  // For 37.8 the remainder is 7.8, cut to 7, which agrees with whole 37 and tens 3.
  int ones = static_cast<int>(std::fmod(t, 10.0f));
  if (imageText[0]) {
    // A leading zero is hidden, so 7 seconds shows one digit and not 07.
    imageText[0]->gameObject().SetActive(tens != 0);
    if (tens != 0) imageText[0]->setSprite(digit(tens));
  }
  if (imageText[1]) imageText[1]->setSprite(digit(ones));
}

void TimeCountCtrl::Lamps(bool red, bool yellow, bool green) {
  bool on[] = {red, yellow, green};
  for (size_t i = 0; i < 3; ++i)
    if (lightImage[i]) lightImage[i]->gameObject().SetActive(on[i]);
}

}  // namespace game

/*
 * Turns the arrow to the wind and writes its force in one of two forms, taking both the text and
 * the digits from WindDisplayCtrl so that formatting is kept in one place.
 */
#include "game/online_match/WindDP_Ctrl_Mul.h"

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/match/WindDisplayCtrl.h"

namespace game {

const engine::FieldTable& WindDP_Ctrl_Mul::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
      .Add("isImageText", &WindDP_Ctrl_Mul::isImageText)
      .Add("windText", &WindDP_Ctrl_Mul::windText)
      .Add("windImageText", &WindDP_Ctrl_Mul::windImageText)
      .Add("windArrow", &WindDP_Ctrl_Mul::windArrow)
      .Add("numSprite", &WindDP_Ctrl_Mul::numSprite);
  return table;
}

void WindDP_Ctrl_Mul::SetWindState(engine::Quaternion rotation, float windForce) {
  if (windArrow) windArrow->setLocalRotation(rotation);
  if (!isImageText) {
    if (windText) windText->setText(WindDisplayCtrl::FormatForce(windForce));
    return;
  }
  const auto digits = WindDisplayCtrl::ForceDigits(windForce);
  for (size_t i = 0; i < 2; ++i) {
    const auto d = static_cast<size_t>(digits[i]);
    // The range check leaves the previous picture in place when a digit has no sprite; a negative
    // digit, cast to size_t, fails it too.
    if (windImageText[i] && d < numSprite.size()) windImageText[i]->setSprite(numSprite[d]);
  }
}

}  // namespace game

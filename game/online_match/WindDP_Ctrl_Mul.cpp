#include "game/online_match/WindDP_Ctrl_Mul.h"

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/match/WindDisplayCtrl.h"

namespace game {

void WindDP_Ctrl_Mul::SetWindState(engine::Quaternion rotation, float windForce) {
  if (windArrow) windArrow->setLocalRotation(rotation);
  if (windText) windText->setText(WindDisplayCtrl::FormatForce(windForce));
}

}  // namespace game

#include "game/online_match/Time_Ctrl_Mul.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Graphic.h"

namespace game {

void Time_Ctrl_Mul::SetText(float time) {
  if (text) text->setText(std::to_string(static_cast<int>(std::floor(std::max(time, 0.0f)))));
}

}  // namespace game

#pragma once
// Shows or hides every live object of a list (turn lights, pointers, the objects a draw hides).
#include "engine/core/GameObject.h"

namespace game {

template <class Objects>
void SetActiveAll(Objects& objects, bool active) {
  for (auto& o : objects)
    if (o) o->SetActive(active);
}

}  // namespace game

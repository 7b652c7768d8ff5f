/*
 * Loads "Lobby" as soon as the component starts, without any condition.
 */
#include "game/frontend/TitleCtrl.h"

#include "engine/core/World.h"

namespace game {

void TitleCtrl::Start() { world().scenes().LoadScene("Lobby"); }

}  // namespace game

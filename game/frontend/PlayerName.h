#pragma once
// A player's online name as it comes from the room: the label shows it, and the app-wide state
// keeps it under the player's number (1 for the room master, 2 for the one who joined) as arrived.
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

namespace game {

void ReceivePlayerName(const std::string& name, bool isMasterPlayer, const engine::Handle<engine::Text>& label);

}  // namespace game

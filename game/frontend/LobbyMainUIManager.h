#pragma once
// The lobby menu, so far only what the back button and the settings panel need of it: whether the
// online panels are in use, and the menu commands that walk the menu depth back.
#include <string>

#include "game/frontend/Singleton.h"

namespace game {

class LobbyMainUIManager : public Singleton<LobbyMainUIManager> {
 public:
  bool isMulti = false;

  // Ignored until the player has recentred in the lobby.
  void ClickAnimButton(const std::string& str);
};

}  // namespace game

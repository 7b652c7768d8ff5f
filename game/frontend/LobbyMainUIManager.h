#pragma once
// The lobby menu, so far what the back button and the settings panel need of it: whether the
// online panels are in use, the menu commands that walk the menu depth back, and the opening and
// closing of the settings panel.
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/frontend/Singleton.h"

namespace engine {
class Animator;
}

namespace game {

class LobbyMainUIManager : public Singleton<LobbyMainUIManager> {
  ENGINE_METHODS(Singleton<LobbyMainUIManager>)
  ENGINE_FIELDS(Singleton<LobbyMainUIManager>)
 public:
  engine::Handle<engine::Animator> anim;
  bool isMulti = false;

  void Start() override;

  // Ignored until the player has recentred in the lobby.
  void ClickAnimButton(const std::string& str);

 private:
  engine::Routine DelayOpenSettingUI();
  engine::Routine DelayCloseSettingUI();
};

}  // namespace game

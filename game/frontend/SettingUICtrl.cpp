#include "game/frontend/SettingUICtrl.h"

#include "game/frontend/FirstRegistered.h"
#include "game/frontend/LobbyMainUIManager.h"

namespace game {

void SettingUICtrl::Awake() { RegisterFirst(instance(), *this); }

// The panel has no values of its own yet, so applying has nothing to hand on.
void SettingUICtrl::CloseUI(bool) {
  isOpen = false;
  LobbyMainUIManager::GetInstance().ClickAnimButton("SettingCancel");
}

}  // namespace game

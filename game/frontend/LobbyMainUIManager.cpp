#include "game/frontend/LobbyMainUIManager.h"

#include "game/frontend/GameDataCtrl.h"

namespace game {

void LobbyMainUIManager::ClickAnimButton(const std::string& str) {
  GameDataCtrl* data = GameDataCtrl::instance().get();
  if (!data || !data->isResetUI) return;
  if (str == "ReturnStart" || str == "SettingCancel")
    data->ui_State = GameDataCtrl::UI_State::Depth0;
  else if (str == "ReturnSingle" || str == "ReturnMulti")
    data->ui_State = GameDataCtrl::UI_State::Depth1;
}

}  // namespace game

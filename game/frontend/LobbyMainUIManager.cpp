#include "game/frontend/LobbyMainUIManager.h"

#include "engine/anim/Animator.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/SettingUICtrl.h"
#include "game/frontend/SoundManager_Lobby.h"

namespace game {

const engine::FieldTable& LobbyMainUIManager::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("anim", &LobbyMainUIManager::anim)
                                              .Add("isMulti", &LobbyMainUIManager::isMulti);
  return table;
}

namespace {
// The panel's own animation needs this long before its contents can be filled or it can go.
constexpr float kSettingPanelDelay = 0.4f;
}  // namespace

const engine::MethodTable& LobbyMainUIManager::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable(InheritedMethods()).Add("ClickAnimButton", &LobbyMainUIManager::ClickAnimButton);
  return table;
}

void LobbyMainUIManager::Start() { anim = GetComponent<engine::Animator>(); }

void LobbyMainUIManager::ClickAnimButton(const std::string& str) {
  GameDataCtrl* data = GameDataCtrl::instance().get();
  if (!data || !data->isResetUI) return;
  if (str == "SettingOpen") {
    data->ui_State = GameDataCtrl::UI_State::Depth1;
    StartCoroutine(DelayOpenSettingUI());
    SoundManager_Lobby::GetInstance().ButtonClick();
  } else if (str == "SettingCancel") {
    data->ui_State = GameDataCtrl::UI_State::Depth0;
    StartCoroutine(DelayCloseSettingUI());
    SoundManager_Lobby::GetInstance().ButtonClick();
  } else if (str == "ReturnStart") {
    data->ui_State = GameDataCtrl::UI_State::Depth0;
  } else if (str == "ReturnSingle" || str == "ReturnMulti") {
    data->ui_State = GameDataCtrl::UI_State::Depth1;
  }
}

engine::Routine LobbyMainUIManager::DelayOpenSettingUI() {
  if (anim) anim->SetTrigger("SettingOpen");
  co_await engine::Wait(kSettingPanelDelay);
  if (auto& panel = SettingUICtrl::instance()) panel->OpenUI();
}

engine::Routine LobbyMainUIManager::DelayCloseSettingUI() {
  co_await engine::Wait(kSettingPanelDelay);
  if (anim) anim->SetTrigger("SettingClose");
}

}  // namespace game

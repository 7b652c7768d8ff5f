#include "game/content/LobbyScene.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/content/FrontendAssets.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/frontend/LocalizingManager.h"
#include "game/frontend/SettingUICtrl.h"

namespace game::content {

namespace {

// The recenter prompt rides on the app-wide state's object, so it is kept (hidden once used) with
// the state that remembers the recentring, and a later lobby's copy takes its own prompt with it.
engine::GameObject& BuildResetPrompt(engine::World& world, engine::GameObject& owner) {
  engine::GameObject& prompt = world.CreateObject("ResetUI", &owner.transform());
  prompt.AddComponent<engine::Canvas>();
  prompt.transform().setLocalPosition({0, 1.6f, 2.0f});
  engine::GameObject& caption = world.CreateObject("Text_Reset", &prompt.transform());
  engine::Text& text = caption.AddComponent<engine::Text>();
  text.setText("Hold the home button to recenter");
  text.setAlignment(engine::TextAnchor::MiddleCenter);
  prompt.SetActive(false);
  return prompt;
}

void BuildGameData(engine::World& world) {
  engine::GameObject& object = world.CreateObject("GameDataCtrl");
  GameDataCtrl& data = object.AddComponent<GameDataCtrl>();
  data.ResetUI = BuildResetPrompt(world, object);
  data.sprite_default_P1 = world.resources().Load<engine::Sprite>(kDefaultPlayer1Path);
  data.sprite_default_P2 = world.resources().Load<engine::Sprite>(kDefaultPlayer2Path);
}

}  // namespace

void BuildLobbyScene(engine::World& world, engine::Scene&) {
  BuildGameData(world);
  world.CreateObject("LobbyMainUIManager").AddComponent<LobbyMainUIManager>();
  world.CreateObject("SettingUICtrl").AddComponent<SettingUICtrl>();
  world.CreateObject("LocalizingManager").AddComponent<LocalizingManager>();
}

}  // namespace game::content

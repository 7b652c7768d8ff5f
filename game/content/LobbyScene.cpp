#include "game/content/Scenes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/FrontendAssets.h"
#include "game/content/LobbyBowRack.h"
#include "game/content/LobbySettingsPanel.h"
#include "game/content/SceneBindings.h"
#include "game/content/TriggerStates.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/frontend/LocalizingManager.h"
#include "game/frontend/SoundManager_Lobby.h"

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

// The menu's animator plays the panels in and out; the settings button opens the settings panel.
void BuildMenu(engine::World& world) {
  engine::GameObject& menu = world.CreateObject("LobbyMainUIManager");
  menu.AddComponent<engine::Canvas>();
  menu.AddComponent<engine::Animator>().setRuntimeAnimatorController(
      TriggerStates("LobbyMenu", {"Start", "SettingOpen", "SettingClose"}));
  auto& lobby = menu.AddComponent<LobbyMainUIManager>();
  engine::GameObject& settings = world.CreateObject("Button_Setting", &menu.transform());
  settings.transform().setLocalPosition({0.6f, 1.2f, 2.5f});
  settings.AddComponent<engine::Image>();
  OnClick(settings.AddComponent<engine::Button>(), lobby, "ClickAnimButton", {std::string("SettingOpen")});
}

// Short made-up clips: only their lengths matter until a sound device is attached.
void BuildSounds(engine::World& world) {
  engine::GameObject& object = world.CreateObject("SoundManager_Lobby");
  auto& source = object.AddComponent<engine::AudioSource>();
  source.setPlayOnAwake(false);
  auto& sounds = object.AddComponent<SoundManager_Lobby>();
  sounds.audioSource_Button = &source;
  sounds.audioClip_Focus = engine::AudioClip::Create("Focus", 0.1f);
  sounds.audioClip_Click = engine::AudioClip::Create("Click", 0.15f);
  sounds.audioClip_Fail = engine::AudioClip::Create("Fail", 0.3f);
  sounds.audioClip_Count = engine::AudioClip::Create("Count", 0.2f);
}

}  // namespace

void BuildLobbyScene(engine::World& world, engine::Scene&) {
  BuildGameData(world);
  BuildMenu(world);
  BuildSounds(world);
  BuildSettingsPanel(world);
  BuildBowRack(world);
  world.CreateObject("LocalizingManager").AddComponent<LocalizingManager>();
}

}  // namespace game::content

#include "game/content/Scenes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/content/ContentKit.h"
#include "game/content/FrontendAssets.h"
#include "game/content/LobbyBowRack.h"
#include "game/content/LobbySettingsPanel.h"
#include "game/content/SceneBindings.h"
#include "game/content/TriggerStates.h"
#include "game/content/Widgets.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/frontend/LocalizingManager.h"
#include "game/frontend/SoundManager_Lobby.h"

namespace game::content {

namespace {

// The lobby has no head of its own: it is seen from where a person stands at its middle, eyes
// 1.6 m up, looking down +z. Its panels count 400 units to the metre.
constexpr float kUnit = 0.0025f;
const engine::Color kBackdrop{0.05f, 0.09f, 0.18f, 0.85f};

// The recenter prompt rides on the app-wide state's object, so it is kept (hidden once used) with
// the state that remembers the recentring, and a later lobby's copy takes its own prompt with it.
engine::GameObject& BuildResetPrompt(engine::World& world, engine::GameObject& owner) {
  // Above the menus, where the eye meets it first.
  engine::GameObject& prompt = CanvasAt(world, "ResetUI", {0, 2.2f, 2.0f}, {}, kUnit, &owner.transform());
  Picture(world, "Back", prompt.transform(), {}, {820, 110}, kBackdrop);
  Caption(world, "Text_Reset", prompt.transform(), "Hold the home button to recenter", {}, {800, 90}, {44});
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

// The menu's animator plays the panels in and out; the settings button, a gear every language
// reads, opens the settings panel just above it.
void BuildMenu(engine::World& world) {
  engine::GameObject& menu = CanvasAt(world, "LobbyMainUIManager", {0, 1.6f, 2.4f}, {}, kUnit);
  menu.AddComponent<engine::Animator>().setRuntimeAnimatorController(
      TriggerStates("LobbyMenu", {"Start", "SettingOpen", "SettingClose"}));
  auto& lobby = menu.AddComponent<LobbyMainUIManager>();
  engine::Button& settings =
      FaceButton(world, "Button_Setting", menu.transform(), {300, -335}, {110, 110}, {0.25f, 0.3f, 0.4f}, "\u2699", 80);
  OnClick(settings, lobby, "ClickAnimButton", {std::string("SettingOpen")});
}

// A floor to stand on, so the menus hang in a room rather than in the sky.
void BuildFloor(engine::World& world) {
  Look(world.CreateObject("Floor"), engine::MeshShape::Box, {0.32f, 0.36f, 0.42f}, {30, 0.1f, 30}, {0, -0.05f, 0});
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
  BuildFloor(world);
  BuildGameData(world);
  BuildMenu(world);
  BuildSounds(world);
  BuildSettingsPanel(world);
  BuildBowRack(world);
  world.CreateObject("LocalizingManager").AddComponent<LocalizingManager>();
}

}  // namespace game::content

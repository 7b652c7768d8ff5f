#include "game/content/FrontendAssets.h"

#include <array>
#include <memory>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "game/content/Pictures.h"
#include "game/content/TriggerStates.h"

namespace game::content {

namespace {

constexpr float kSplashSoundSeconds = 1.2f;
constexpr float kEmblemRings = 5;
// The settings panel counts 400 units to the metre, and a change of page or size takes a quarter second.
constexpr float kPanelScale = 0.25f;
constexpr float kChangeSeconds = 0.25f;

std::shared_ptr<engine::AnimationClip> PanelScaleClip(std::string name, float from, float to) {
  auto clip = engine::AnimationClip::Create(std::move(name), kChangeSeconds);
  for (auto axis : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY,
                    engine::AnimatedProperty::LocalScaleZ})
    clip->AddCurve("", axis,
                   engine::AnimationCurve::Linear(0, from * kPanelScale, kChangeSeconds, to * kPanelScale));
  return clip;
}

// Shut, the settings panel has no size at all, so nothing of it is seen or pointed at; the pages
// are the panel's own to show, and a tab's change hides the pages it leaves once it has played (the
// control tab fires its own change, "State04", beside its page choice).
std::shared_ptr<engine::AnimatorController> SettingPanelStates() {
  return TriggerStates("SettingUI", {{"Closed", PanelScaleClip("Closed", 0, 0)},
                                     {"Open", PanelScaleClip("Open", 0, 1)},
                                     {"Close", PanelScaleClip("Close", 1, 0)},
                                     {"State02", ShowClip("State02", {{"Page_Audio", false, kChangeSeconds},
                                                                      {"Page_Control", false, kChangeSeconds}})},
                                     {"State03", ShowClip("State03", {{"Page_Video", false, kChangeSeconds},
                                                                      {"Page_Control", false, kChangeSeconds}})},
                                     {"State04", ShowClip("State04", {{"Page_Video", false, kChangeSeconds},
                                                                      {"Page_Audio", false, kChangeSeconds}})}});
}

// One of the lobby's menu pages at a time; every menu trigger names the page it leads to, and while
// the settings panel is open the menu shows none.
TriggerState LobbyPage(const char* state, std::string_view page) {
  static constexpr std::array<const char*, 6> kPages{"Panel_Start", "Panel_GameMode", "Panel_Stage",
                                                     "Panel_Multi", "Panel_Friend",   "Panel_Server"};
  auto clip = engine::AnimationClip::Create(state, 0);
  for (const char* each : kPages)
    clip->AddCurve(each, engine::AnimatedProperty::Active, engine::AnimationCurve::Constant(each == page ? 1.0f : 0.0f));
  return {state, clip};
}

std::shared_ptr<engine::AnimatorController> LobbyMenuStates() {
  return TriggerStates("LobbyMenu", {LobbyPage("Start", "Panel_Start"),
                                     LobbyPage("ReturnStart", "Panel_Start"),
                                     LobbyPage("SettingClose", "Panel_Start"),
                                     LobbyPage("SettingOpen", ""),
                                     LobbyPage("GameModeSelect", "Panel_GameMode"),
                                     LobbyPage("ReturnSingle", "Panel_GameMode"),
                                     LobbyPage("ReturnMulti", "Panel_GameMode"),
                                     LobbyPage("ReturnFriendMulti", "Panel_GameMode"),
                                     LobbyPage("ServerClose", "Panel_GameMode"),
                                     LobbyPage("ClassSelect", "Panel_Stage"),
                                     LobbyPage("MultiSelect", "Panel_Multi"),
                                     LobbyPage("FriendMultiSelect", "Panel_Multi"),
                                     LobbyPage("FriendOpen", "Panel_Friend"),
                                     LobbyPage("ServerOpen", "Panel_Server")});
}

// The lobby's menu animator, its settings panel's, the bow rack's padlock and the button sounds
// (short made-up clips: only their lengths matter until a sound device is attached).
void AddLobbyAssets(engine::Resources& resources) {
  resources.Add("Animators/LobbyMenu", LobbyMenuStates());
  resources.Add("Animators/SettingUI", SettingPanelStates());
  resources.Add("Images/Padlock", PadlockSprite("Padlock"));
  resources.Add("Sounds/Lobby/Focus", engine::AudioClip::Create("Focus", 0.1f));
  resources.Add("Sounds/Lobby/Click", engine::AudioClip::Create("Click", 0.15f));
  resources.Add("Sounds/Lobby/Fail", engine::AudioClip::Create("Fail", 0.3f));
  resources.Add("Sounds/Lobby/Count", engine::AudioClip::Create("Count", 0.2f));
}

}  // namespace

std::string SplashFramePath(int frame) { return "Images/Splash_" + std::to_string(frame); }

void AddFrontendAssets(engine::World& world) {
  engine::Resources& resources = world.resources();
  // The studio's emblem, a target face whose rings fill in from the gold frame by frame.
  for (int frame = 0; frame < kSplashFrameCount; ++frame) {
    const float filled = kEmblemRings * static_cast<float>(frame + 1) / static_cast<float>(kSplashFrameCount);
    resources.Add<engine::Sprite>(SplashFramePath(frame), TargetEmblemSprite("Splash_" + std::to_string(frame), filled));
  }
  resources.Add<engine::Sprite>("Images/Spinner", SpinnerSprite("Spinner"));
  AddLobbyAssets(resources);
  resources.Add<engine::AudioClip>(kSplashSoundPath, engine::AudioClip::Create("Splash", kSplashSoundSeconds));
  resources.Add<engine::Sprite>(kDefaultPlayer1Path,
                                PortraitSprite("Player_Default_P1", {0.2f, 0.4f, 0.9f}, {0.1f, 0.12f, 0.16f}));
  resources.Add<engine::Sprite>(kDefaultPlayer2Path,
                                PortraitSprite("Player_Default_P2", {0.9f, 0.3f, 0.2f}, {0.1f, 0.12f, 0.16f}));
}

}  // namespace game::content

#pragma once
// The lobby's settings panel: graphics quality, and on/off and volume of music, voice and
// effects. It edits a working copy of the settings and hands it to the settings file only when
// the player applies; cancelling leaves the stored settings as they were. First registered
// wins; it lives with its scene.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/frontend/FirstRegistered.h"
#include "game/persistence/SettingInfo.h"

namespace engine {
class Animator;
class GameObject;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class SettingUICtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)
  ENGINE_FIELDS(engine::Component)
 public:
  static engine::Handle<SettingUICtrl>& instance() { return RegisteredInstance<SettingUICtrl>(); }

  engine::Handle<engine::Animator> anim;
  std::vector<engine::Handle<engine::GameObject>> groupGOs;  // the pages; page 0 is shown first
  int32_t state = 0;
  std::vector<engine::Handle<engine::Toggle>> toggle_quality;  // low, medium, high
  std::array<engine::Handle<engine::Toggle>, 3> toggle_volume;  // music, voice, effects
  std::array<engine::Handle<engine::Slider>, 3> sliders;       // music, voice, effects, 0 to 10
  // The control page's marks of the stored choices: left, right, on, off.
  std::array<engine::Handle<engine::GameObject>, 4> mark_Control;
  SettingInfo changeData;
  bool isOpen = false;

  void Awake() override;
  void Start() override;

  void OpenUI();
  // Closing always returns the lobby to its start menu; `isApply` keeps the panel's changes.
  void CloseUI(bool isApply);
  void SetUIState(int32_t set_state);
  void SetQuality(int32_t m_quality);
  void SetMute(int32_t volumeType);
  void SetVolume(int32_t volumeType);
  // The control page's buttons change nothing: hand type and haptic keep the values read from the file.
  void SetControl(int32_t num);

 private:
  void FillFromSettings();
  void ShowFirstPage();
  void ShowPage(int32_t page, bool shown);
  void HideEveryPage();
};

}  // namespace game

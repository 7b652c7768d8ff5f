/*
 * Edits a working copy of the settings behind an animated, paged panel. OpenUI loads the stored
 * record into changeData and sets the widgets from it; the Set methods for quality, mute and
 * volume then write only to that copy. CloseUI hands the copy back if the player applies,
 * otherwise the next OpenUI overwrites it. The state field holds the current page and has to agree
 * with the pages shown, since SetUIState uses it to tell which page is being left.
 */
#include "game/frontend/SettingUICtrl.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/FirstRegistered.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/frontend/SoundManager_Lobby.h"
#include "game/persistence/SettingDataCtrl.h"

namespace game {

const engine::FieldTable& SettingUICtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("anim", &SettingUICtrl::anim)
                                              .Add("groupGOs", &SettingUICtrl::groupGOs)
                                              .Add("state", &SettingUICtrl::state)
                                              .Add("mark_Control", &SettingUICtrl::mark_Control)
                                              .Add("toggle_quality", &SettingUICtrl::toggle_quality)
                                              .Add("toggle_volume", &SettingUICtrl::toggle_volume)
                                              .Add("sliders", &SettingUICtrl::sliders)
                                              .Add("isOpen", &SettingUICtrl::isOpen);
  return table;
}

namespace {

// The channel fields of the settings record, in the order of the panel's toggles and sliders.
struct Channel {
  bool SettingInfo::*on;
  int32_t SettingInfo::*volume;
};
// The position is the volumeType that SetMute and SetVolume receive, and it also indexes
// toggle_volume and sliders. Reordering one of the three without the others would store a value
// under the wrong channel.
constexpr std::array<Channel, 3> kChannels{{{&SettingInfo::isBGM, &SettingInfo::volume_bgm},
                                            {&SettingInfo::isVoice, &SettingInfo::volume_voice},
                                            {&SettingInfo::isEffect, &SettingInfo::volume_effect}}};

bool IsChannel(int32_t volumeType) { return volumeType >= 0 && volumeType < static_cast<int32_t>(kChannels.size()); }

}  // namespace

const engine::MethodTable& SettingUICtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("OpenUI", &SettingUICtrl::OpenUI)
                                               .Add("CloseUI", &SettingUICtrl::CloseUI)
                                               .Add("SetUIState", &SettingUICtrl::SetUIState)
                                               .Add("SetQuality", &SettingUICtrl::SetQuality)
                                               .Add("SetMute", &SettingUICtrl::SetMute)
                                               .Add("SetVolume", &SettingUICtrl::SetVolume)
                                               .Add("SetControl", &SettingUICtrl::SetControl);
  return table;
}

void SettingUICtrl::Awake() { RegisterFirst(instance(), *this); }

void SettingUICtrl::Start() {
  // Replaces any value set through the field table with the animator on this object; if there is
  // none, the triggers are skipped and the pages still switch.
  anim = GetComponent<engine::Animator>();
  state = 0;
  isOpen = false;
  ShowFirstPage();
}

void SettingUICtrl::OpenUI() {
  FillFromSettings();
  if (anim) anim->SetTrigger("Open");
  isOpen = true;
  // Reset together with the pages: with an old state of 1, a request for page 1 would be taken as
  // already shown and ignored.
  state = 0;
  ShowFirstPage();
}

void SettingUICtrl::FillFromSettings() {
  changeData = SettingDataCtrl::instance().GetSettingData();
  // The widgets report their new values back through SetQuality, SetMute and SetVolume, which
  // write the same values into the copy again.
  const SettingInfo stored = changeData;
  // The stored quality is the index of the toggle to light: 1 gives off, on, off. A value outside
  // the list lights none.
  for (size_t i = 0; i < toggle_quality.size(); ++i)
    if (toggle_quality[i]) toggle_quality[i]->setIsOn(static_cast<int32_t>(i) == stored.quality);
  for (size_t c = 0; c < kChannels.size(); ++c) {
    if (toggle_volume[c]) toggle_volume[c]->setIsOn(stored.*kChannels[c].on);
    if (sliders[c]) sliders[c]->setValue(static_cast<float>(stored.*kChannels[c].volume));
  }
  // One mark of each pair is lit: a right-handed player with haptic off gets marks 1 and 3.
  const std::array<bool, 4> chosen{!stored.isRightHanded, stored.isRightHanded, stored.isHaptic, !stored.isHaptic};
  for (size_t i = 0; i < mark_Control.size(); ++i)
    if (mark_Control[i]) mark_Control[i]->SetActive(chosen[i]);
}

void SettingUICtrl::SetUIState(int32_t set_state) {
  if (set_state == state) return;
  // Clears the page left up by the previous change, so at most two pages are active: going from 0
  // to 1 keeps both up, and a later change to another page starts from none.
  HideEveryPage();
  ShowPage(set_state, true);
  // The page being left stays up while the animator plays the change.
  ShowPage(state, true);
  // Other page numbers still switch the page and the state, but without a trigger or a click
  // sound.
  if (set_state == 0 || set_state == 1) {
    if (anim) anim->SetTrigger(set_state == 0 ? "State02" : "State03");
    SoundManager_Lobby::GetInstance().ButtonClick();
  }
  // Set last, because the lines above need the old number to keep the page being left visible.
  state = set_state;
}

void SettingUICtrl::CloseUI(bool isApply) {
  HideEveryPage();
  // Only the current page stays up for the closing animation; one still active from an earlier
  // change is dropped.
  ShowPage(state, true);
  if (anim) anim->SetTrigger("Close");
  isOpen = false;
  // Sent on applying as well as on cancelling; the trigger only moves the lobby's menu and does
  // not decide what is saved.
  LobbyMainUIManager::GetInstance().ClickAnimButton("SettingCancel");
  // The whole record goes back, so hand type and haptic return with the values read at opening.
  if (isApply) SettingDataCtrl::instance().SetSettingData(changeData);
}

void SettingUICtrl::SetQuality(int32_t m_quality) { changeData.quality = m_quality; }

// The argument names the channel, not the new state, which is read from the toggle: on means the
// channel is heard.
void SettingUICtrl::SetMute(int32_t volumeType) {
  if (!IsChannel(volumeType)) return;
  const auto c = static_cast<size_t>(volumeType);
  if (toggle_volume[c]) changeData.*kChannels[c].on = toggle_volume[c]->isOn();
}

void SettingUICtrl::SetVolume(int32_t volumeType) {
  if (!IsChannel(volumeType)) return;
  const auto c = static_cast<size_t>(volumeType);
  // The cast drops the fraction, so a slider at 7.9 is kept as 7.
  if (sliders[c]) changeData.*kChannels[c].volume = static_cast<int32_t>(sliders[c]->value());
}

void SettingUICtrl::SetControl(int32_t) {}

// Every other page hidden, not only the second: a panel left on its control page opens again on
// its first page alone.
void SettingUICtrl::ShowFirstPage() {
  for (int32_t i = 0; i < static_cast<int32_t>(groupGOs.size()); ++i) ShowPage(i, i == 0);
}

void SettingUICtrl::HideEveryPage() {
  for (int32_t i = 0; i < static_cast<int32_t>(groupGOs.size()); ++i) ShowPage(i, false);
}

void SettingUICtrl::ShowPage(int32_t page, bool shown) {
  // Page numbers arrive unchecked from SetUIState, so one without a page is ignored here.
  if (page < 0 || page >= static_cast<int32_t>(groupGOs.size())) return;
  if (engine::GameObject* go = groupGOs[static_cast<size_t>(page)].get()) go->SetActive(shown);
}

}  // namespace game

#include "game/content/LobbySettingsPanel.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/SceneBindings.h"
#include "game/content/TriggerStates.h"
#include "game/frontend/SettingUICtrl.h"

namespace game::content {

namespace {

struct PanelBuilder {
  engine::World& world;

  engine::GameObject& Make(std::string name, engine::Transform& parent, engine::Vector2 at = {}) {
    engine::GameObject& go = world.CreateObject(std::move(name), &parent);
    go.AddComponent<engine::RectTransform>().setAnchoredPosition(at);
    return go;
  }
  engine::Text& Caption(std::string name, engine::Transform& parent, std::string text, engine::Vector2 at = {}) {
    auto& caption = Make(std::move(name), parent, at).AddComponent<engine::Text>();
    caption.setText(std::move(text));
    return caption;
  }
  engine::Button& MakeButton(std::string name, engine::Transform& parent, std::string text, engine::Vector2 at) {
    engine::GameObject& go = Make(std::move(name), parent, at);
    go.AddComponent<engine::Image>();
    Caption("Text", go.transform(), std::move(text));
    return go.AddComponent<engine::Button>();
  }
  engine::Toggle& MakeToggle(std::string name, engine::Transform& parent, std::string text, engine::Vector2 at) {
    engine::GameObject& go = Make(std::move(name), parent, at);
    go.AddComponent<engine::Image>();
    Caption("Label", go.transform(), std::move(text));
    return go.AddComponent<engine::Toggle>();
  }
  engine::Slider& MakeSlider(std::string name, engine::Transform& parent, engine::Vector2 at) {
    engine::GameObject& go = Make(std::move(name), parent, at);
    go.AddComponent<engine::Image>();
    auto& slider = go.AddComponent<engine::Slider>();
    slider.setMaxValue(10);
    return slider;
  }

  void VideoPage(SettingUICtrl& ctrl, engine::Transform& page) {
    auto& group = page.gameObject().AddComponent<engine::ToggleGroup>();
    const char* names[] = {"Toggle_Low", "Toggle_Medium", "Toggle_High"};
    const char* captions[] = {"Low Quality", "Medium Quality", "High Quality"};
    for (int32_t q = 0; q < 3; ++q) {
      engine::Toggle& toggle = MakeToggle(names[q], page, captions[q], {0, 60.0f - 60.0f * static_cast<float>(q)});
      toggle.setGroup(&group);
      OnSwitchedOn(toggle, ctrl, "SetQuality", {q});
      ctrl.toggle_quality.emplace_back(&toggle);
    }
  }

  void AudioPage(SettingUICtrl& ctrl, engine::Transform& page) {
    const char* channels[] = {"BGM", "Voice", "Effect"};
    for (int32_t c = 0; c < 3; ++c) {
      const float y = 60.0f - 60.0f * static_cast<float>(c);
      engine::Toggle& toggle = MakeToggle(std::string("Toggle_") + channels[c], page, channels[c], {-150, y});
      OnChange(toggle, ctrl, "SetMute", {c});
      engine::Slider& slider = MakeSlider(std::string("Slider_") + channels[c], page, {50, y});
      OnChange(slider, ctrl, "SetVolume", {c});
      ctrl.toggle_volume[static_cast<size_t>(c)] = &toggle;
      ctrl.sliders[static_cast<size_t>(c)] = &slider;
    }
  }

  void ControlPage(SettingUICtrl& ctrl, engine::Transform& page) {
    const char* choices[] = {"Left", "Right", "On", "Off"};
    for (int32_t n = 0; n < 4; ++n) {
      const engine::Vector2 at{-150.0f + 100.0f * static_cast<float>(n), 0};
      OnClick(MakeButton(std::string("Button_") + choices[n], page, choices[n], at), ctrl, "SetControl", {n});
    }
  }
};

}  // namespace

engine::GameObject& BuildSettingsPanel(engine::World& world) {
  PanelBuilder b{world};
  engine::GameObject& panel = world.CreateObject("SettingUI");
  panel.transform().setPosition({0, 1.5f, 2.5f});
  panel.AddComponent<engine::Canvas>();
  panel.AddComponent<engine::Animator>().setRuntimeAnimatorController(
      TriggerStates("SettingUI", {"Closed", "Open", "Close", "State02", "State03"}));
  auto& ctrl = panel.AddComponent<SettingUICtrl>();

  const char* pages[] = {"Page_Video", "Page_Audio", "Page_Control"};
  const char* tabs[] = {"Video", "Audio", "Control"};
  engine::Transform& tabRow = b.Make("Tabs", panel.transform(), {0, 160}).transform();
  for (int32_t p = 0; p < 3; ++p) {
    engine::GameObject& page = b.Make(pages[p], panel.transform());
    ctrl.groupGOs.emplace_back(&page);
    const engine::Vector2 at{-150.0f + 150.0f * static_cast<float>(p), 0};
    OnClick(b.MakeButton(std::string("Tab_") + tabs[p], tabRow, tabs[p], at), ctrl, "SetUIState", {p});
  }
  b.VideoPage(ctrl, ctrl.groupGOs[0]->transform());
  b.AudioPage(ctrl, ctrl.groupGOs[1]->transform());
  b.ControlPage(ctrl, ctrl.groupGOs[2]->transform());
  // Only the pages the panel opens on are up; the control page waits for its tab.
  ctrl.groupGOs[2]->SetActive(false);

  OnClick(b.MakeButton("Button_Apply", panel.transform(), "Apply", {-80, -160}), ctrl, "CloseUI", {true});
  OnClick(b.MakeButton("Button_Cancel", panel.transform(), "Cancel", {80, -160}), ctrl, "CloseUI", {false});
  return panel;
}

}  // namespace game::content

/*
 * Builds the settings panel in code and wires it to a SettingUICtrl on the same object.
 * BuildSettingsPanel makes the controller first, then PanelBuilder creates the widgets, binds each
 * to a controller method by name with a fixed index, and stores the toggles and sliders in the
 * controller's fields. Those indices are the shared contract: page, quality and channel numbers
 * follow the order of the local arrays. Opening, closing and leaving a page are played by the
 * animator, whose clips find the pages by object name.
 */
#include "game/content/LobbySettingsPanel.h"

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/SceneBindings.h"
#include "game/content/TriggerStates.h"
#include "game/content/Widgets.h"
#include "game/frontend/SettingUICtrl.h"

namespace game::content {

namespace {

using engine::Color;
using engine::Vector2;

// The panel opens to the right of the bow rack, 400 units to the metre.
constexpr engine::Vector3 kPanelPosition{0.75f, 1.55f, 2.4f};
constexpr float kUnit = 0.0025f;
constexpr float kScale = kUnit * 100;
constexpr Vector2 kPanelSize{500, 440};
// The panel grows open and shrinks shut; a page being left stays up while the change plays.
constexpr float kChangeSeconds = 0.25f;

const Color kBackdrop{0.05f, 0.09f, 0.18f, 0.9f};
const Color kControl{0.22f, 0.3f, 0.45f};
const Color kTrack{0, 0, 0, 0.5f};
const Color kGold{1, 0.84f, 0.25f};

// Keeps only a reference to the world, so it must not outlive it; BuildSettingsPanel uses one as a
// local while building.
struct PanelBuilder {
  engine::World& world;

  engine::Button& MakeButton(std::string name, engine::Transform& parent, std::string text, Vector2 at) {
    return FaceButton(world, std::move(name), parent, at, {140, 52}, kControl, std::move(text), 30);
  }
  // A box with its caption on the left and a check mark on the right that shows it on.
  engine::Toggle& MakeToggle(std::string name, engine::Transform& parent, std::string text, Vector2 at, float width) {
    engine::GameObject& go = Box(world, std::move(name), parent, at, {width, 52});
    go.AddComponent<engine::Image>().setColor(kControl);
    // Positions count from the box's middle. At width 340 the caption starts at -160, ten units
    // inside the left edge, and the well is centred at 142, eleven units short of the right edge.
    Caption(world, "Label", go.transform(), std::move(text), {-10, 0}, {width - 40, 52},
            {30, engine::TextAnchor::MiddleLeft, Color::white()});
    Picture(world, "Well", go.transform(), {width / 2 - 28, 0}, {34, 34}, kTrack);
    engine::Image& mark = Picture(world, "Checkmark", go.transform(), {width / 2 - 28, 0}, {24, 24}, kGold);
    auto& toggle = go.AddComponent<engine::Toggle>();
    ShowWhenOn(toggle, mark.gameObject());
    return toggle;
  }
  // A track the pointer slides on, filled up to the value.
  engine::Slider& MakeSlider(std::string name, engine::Transform& parent, Vector2 at) {
    engine::GameObject& go = Box(world, std::move(name), parent, at, {220, 30});
    go.AddComponent<engine::Image>().setColor(kTrack);
    engine::Image& fill = Picture(world, "Fill", go.transform(), {}, {212, 22}, kGold);
    auto& slider = go.AddComponent<engine::Slider>();
    // The scale runs up to 10, so code reading or setting a volume has to use that range and not 0
    // to 1. The lower end is left at the slider's default.
    slider.setMaxValue(10);
    ShowValue(slider, fill);
    return slider;
  }

  void VideoPage(SettingUICtrl& ctrl, engine::Transform& page) {
    auto& group = page.gameObject().AddComponent<engine::ToggleGroup>();
    const char* names[] = {"Toggle_Low", "Toggle_Medium", "Toggle_High"};
    const char* captions[] = {"Low Quality", "Medium Quality", "High Quality"};
    for (int32_t q = 0; q < 3; ++q) {
      engine::Toggle& toggle =
          MakeToggle(names[q], page, captions[q], {0, 75.0f - 70.0f * static_cast<float>(q)}, 340);
      toggle.setGroup(&group);
      // Bound to switching on only: a choice within the group also switches another toggle off,
      // and that one must not report its own index as the new quality.
      OnSwitchedOn(toggle, ctrl, "SetQuality", {q});
      // Appended in loop order, so the position in toggle_quality equals the index passed to
      // SetQuality.
      ctrl.toggle_quality.emplace_back(&toggle);
    }
  }

  void AudioPage(SettingUICtrl& ctrl, engine::Transform& page) {
    const char* channels[] = {"BGM", "Voice", "Effect"};
    for (int32_t c = 0; c < 3; ++c) {
      // Rows stand 70 units apart at 75, 5 and -65, the same heights as on the video page.
      const float y = 75.0f - 70.0f * static_cast<float>(c);
      engine::Toggle& toggle = MakeToggle(std::string("Toggle_") + channels[c], page, channels[c], {-110, y}, 190);
      // Unlike the quality choices, a channel switch reports both ways, since switching it off
      // matters as much as switching it on.
      OnChange(toggle, ctrl, "SetMute", {c});
      engine::Slider& slider = MakeSlider(std::string("Slider_") + channels[c], page, {115, y});
      OnChange(slider, ctrl, "SetVolume", {c});
      // Written by index, not appended, so both containers must already have room for three
      // entries.
      ctrl.toggle_volume[static_cast<size_t>(c)] = &toggle;
      ctrl.sliders[static_cast<size_t>(c)] = &slider;
    }
  }

  void ControlPage(SettingUICtrl& ctrl, engine::Transform& page) {
    const char* choices[] = {"Left", "Right", "On", "Off"};
    // Four buttons share one method and differ only by number: 0 and 1 for Left and Right, 2 and 3
    // for On and Off. At 110 units apart and 100 wide they leave gaps of 10.
    for (int32_t n = 0; n < 4; ++n) {
      const Vector2 at{-165.0f + 110.0f * static_cast<float>(n), 5};
      OnClick(FaceButton(world, std::string("Button_") + choices[n], page, at, {100, 52}, kControl, choices[n], 30),
              ctrl, "SetControl", {n});
    }
  }
};

// Takes sizes as fractions of the open panel and turns them into transform scales: 0 to 1 becomes
// 0 to 0.25 over a quarter of a second. The three axes share one curve, so the panel keeps its
// proportions.
std::shared_ptr<engine::AnimationClip> ScaleClip(std::string name, float from, float to) {
  auto clip = engine::AnimationClip::Create(std::move(name), kChangeSeconds);
  for (auto axis : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY,
                    engine::AnimatedProperty::LocalScaleZ})
    clip->AddCurve("", axis, engine::AnimationCurve::Linear(0, from * kScale, kChangeSeconds, to * kScale));
  return clip;
}

// Shut, the panel has no size at all, so nothing of it is seen or pointed at; the pages are the
// settings panel's own to show, and a tab's change hides the page it leaves once it has played.
std::shared_ptr<engine::AnimatorController> PanelStates() {
  // Closed runs from 0 to 0 and so holds the panel shut. The page names must match the objects
  // made in BuildSettingsPanel; State02 takes down the audio page and State03 the video page, each
  // at the end of the change.
  return TriggerStates("SettingUI", {{"Closed", ScaleClip("Closed", 0, 0)},
                                     {"Open", ScaleClip("Open", 0, 1)},
                                     {"Close", ScaleClip("Close", 1, 0)},
                                     {"State02", ShowClip("State02", {{"Page_Audio", false, kChangeSeconds}})},
                                     {"State03", ShowClip("State03", {{"Page_Video", false, kChangeSeconds}})}});
}

}  // namespace

engine::GameObject& BuildSettingsPanel(engine::World& world) {
  PanelBuilder b{world};
  engine::GameObject& panel = CanvasAt(world, "SettingUI", kPanelPosition, {}, kUnit);
  // The animator sits on the panel's root, so scaling it carries all the contents along.
  panel.AddComponent<engine::Animator>().setRuntimeAnimatorController(PanelStates());
  auto& ctrl = panel.AddComponent<SettingUICtrl>();
  Picture(world, "Back", panel.transform(), {}, kPanelSize, kBackdrop);

  const char* pages[] = {"Page_Video", "Page_Audio", "Page_Control"};
  const char* tabs[] = {"Video", "Audio", "Control"};
  engine::Transform& tabRow = Box(world, "Tabs", panel.transform(), {0, 170}, {}).transform();
  for (int32_t p = 0; p < 3; ++p) {
    engine::GameObject& page = Box(world, pages[p], panel.transform(), {}, {});
    // Pages are stored in tab order, so the index a tab passes to SetUIState is also the page's
    // place in groupGOs, which the three calls after the loop rely on.
    ctrl.groupGOs.emplace_back(&page);
    const Vector2 at{-155.0f + 155.0f * static_cast<float>(p), 0};
    OnClick(b.MakeButton(std::string("Tab_") + tabs[p], tabRow, tabs[p], at), ctrl, "SetUIState", {p});
  }
  b.VideoPage(ctrl, ctrl.groupGOs[0]->transform());
  b.AudioPage(ctrl, ctrl.groupGOs[1]->transform());
  b.ControlPage(ctrl, ctrl.groupGOs[2]->transform());
  // Only the pages the panel opens on are up; the control page waits for its tab.
  ctrl.groupGOs[2]->SetActive(false);

  // Both buttons end in CloseUI; only the flag tells applying from cancelling.
  OnClick(b.MakeButton("Button_Apply", panel.transform(), "Apply", {-85, -170}), ctrl, "CloseUI", {true});
  OnClick(b.MakeButton("Button_Cancel", panel.transform(), "Cancel", {85, -170}), ctrl, "CloseUI", {false});
  return panel;
}

}  // namespace game::content

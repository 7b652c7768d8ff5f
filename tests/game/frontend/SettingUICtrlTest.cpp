/*
 * Works the settings panel inside the loaded lobby by clicking its real buttons, toggles and
 * sliders. The panel edits a working copy, changeData, filled from the stored settings when it
 * opens; Apply carries it to the file and the mixer, and Cancel drops it. The tests compare four
 * places that must agree or stay apart: the widgets, the working copy, SettingDataCtrl with its
 * file, and the mixer levels. Opening, closing and changing page play animations, so many checks
 * depend on how much time has been stepped.
 */
#include "game/frontend/SettingUICtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/AudioMixerCtrl.h"
#include "game/persistence/SettingDataCtrl.h"
#include "tests/game/frontend/LobbyWorld.h"

namespace game {
namespace {

using Depth = GameDataCtrl::UI_State;

constexpr float kStoredLevelDb = -80.0f;  // the mixer's own level of a channel at volume 0
// The index c is shared by this list and the next: 0 is music, 1 voice, 2 effects. These names
// complete the widget paths, the others are the mixer's parameters, so both must keep the same
// order.
const char* const kChannels[] = {"BGM", "Voice", "Effect"};
const char* const kParameters[] = {"MyBGM", "MyVoice", "MyEffect"};

struct SettingsPanel : ::testing::Test, testing::LobbyWorld {
  SettingsPanel() { SettingDataCtrl::instance(); }  // the first run writes the file with the defaults

  SettingUICtrl& panel() { return *SettingUICtrl::instance(); }
  std::filesystem::path file() { return dataFolder() / "Setting.xml"; }
  engine::Slider& slider(int c) {
    return At<engine::Slider>(std::string("SettingUI/Page_Audio/Slider_") + kChannels[c]);
  }
  engine::Toggle& toggle(int c) {
    return At<engine::Toggle>(std::string("SettingUI/Page_Audio/Toggle_") + kChannels[c]);
  }
  void Click(const char* button) {
    At<engine::Button>(button).Click();
    Step();
  }
  void OpenPanel() {
    Click("LobbyMainUIManager/Panel_Start/Button_Setting");
    // Gives the opening animation half a second before the panel is used.
    StepSeconds(0.5f);
  }
  float Level(const char* parameter) {
    float level = 0;
    // Checks the lookup here, so a mistyped parameter fails the test instead of passing as a level
    // of 0.
    EXPECT_TRUE(AudioMixerCtrl::instance()->audioMixer->GetFloat(parameter, level));
    return level;
  }
  // The list grows with each trigger fired, so back() is the latest one and the size tells whether
  // anything new was fired.
  const std::vector<std::string>& panelTriggers() { return At<engine::Animator>("SettingUI").firedTriggers(); }
  const std::vector<engine::AudioPlayRecord>& sounds() { return world.Service<engine::AudioSystem>().playLog(); }
  bool PageShown(const char* page) { return Find(std::string("SettingUI/") + page).gameObject().activeSelf(); }
};

TEST_F(SettingsPanel, OpensFromTheLobbyOnItsFirstPageFilledFromTheStoredSettings) {
  SettingInfo stored;
  stored.quality = 1;
  stored.isVoice = false;
  stored.volume_effect = 4;
  // Stored before the panel opens, because opening is what copies the settings into the widgets
  // and changeData.
  SettingDataCtrl::instance().SetSettingData(stored);

  OpenPanel();
  EXPECT_TRUE(panel().isOpen);
  EXPECT_EQ(GameDataCtrl::instance()->ui_State, Depth::Depth1);
  EXPECT_EQ(panelTriggers(), std::vector<std::string>{"Open"});
  EXPECT_TRUE(PageShown("Page_Video"));
  EXPECT_FALSE(PageShown("Page_Audio"));
  EXPECT_EQ(panel().changeData, stored);
  std::vector<bool> quality;
  for (auto& t : panel().toggle_quality) quality.push_back(t->isOn());
  // Quality 1 marks the second of three toggles; exactly one is on.
  EXPECT_EQ(quality, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(toggle(0).isOn());
  EXPECT_FALSE(toggle(1).isOn());
  EXPECT_FLOAT_EQ(slider(2).value(), 4);
}

TEST_F(SettingsPanel, CancelLeavesTheFileAndTheMusicLevelAsTheyWereAndReopeningShowsTheStoredValue) {
  const std::string fileBefore = testing::FileText(file());
  const float levelBefore = Level("MyBGM");
  OpenPanel();
  // Setting the value from code also reaches the panel, as a drag would, so the working copy
  // follows.
  slider(0).setValue(3);
  EXPECT_EQ(panel().changeData.volume_bgm, 3);

  Click("SettingUI/Button_Cancel");
  EXPECT_FALSE(panel().isOpen);
  EXPECT_EQ(testing::FileText(file()), fileBefore);
  EXPECT_EQ(Level("MyBGM"), levelBefore);
  // 10 is the default volume, which the cancelled 3 must not replace.
  EXPECT_EQ(SettingDataCtrl::instance().GetSettingData().volume_bgm, 10);
  EXPECT_EQ(GameDataCtrl::instance()->ui_State, Depth::Depth0);
  EXPECT_EQ(panelTriggers().back(), "Close");

  // The gear is back once the start menu is.
  StepSeconds(0.5f);
  OpenPanel();
  EXPECT_FLOAT_EQ(slider(0).value(), 10);
  EXPECT_EQ(panel().changeData.volume_bgm, 10);
}

TEST_F(SettingsPanel, ApplyingMusicOffAtSevenSilencesTheChannelAndKeepsSevenInTheFile) {
  // Puts the stored defaults on the mixer first. With the channel known to be at its maximum, the
  // later drop to -80 dB can only come from Apply.
  SettingDataCtrl::instance().SetSettingApplication();
  ASSERT_FLOAT_EQ(Level("MyBGM"), testing::kMaxVolumeDb);
  OpenPanel();
  Click("SettingUI/Tabs/Tab_Audio");
  toggle(0).Click();
  slider(0).setValue(7);

  Click("SettingUI/Button_Apply");
  // Off wins over the volume: the mixer gets the level of volume 0, while the 7 is kept for when
  // music is turned on again.
  EXPECT_FLOAT_EQ(Level("MyBGM"), kStoredLevelDb);
  const std::string text = testing::FileText(file());
  EXPECT_NE(text.find("<on_bgm>false</on_bgm><volume_bgm>7</volume_bgm>"), std::string::npos) << text;
  EXPECT_FALSE(SettingDataCtrl::instance().GetSettingData().isBGM);
  EXPECT_EQ(SettingDataCtrl::instance().GetSettingData().volume_bgm, 7);
}

TEST_F(SettingsPanel, AVolumeOfFiveAppliedSetsEachChannelHalfwayUpItsRange) {
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(kChannels[c]);
    OpenPanel();
    slider(c).setValue(5);
    Click("SettingUI/Button_Apply");
    // The audible range starts at -30 dB, not at the -80 dB of volume 0. Volume 5 of 10 is the
    // midpoint between -30 and the maximum.
    EXPECT_FLOAT_EQ(Level(kParameters[c]), (-30.0f + testing::kMaxVolumeDb) / 2);
  }
}

TEST_F(SettingsPanel, ChoosingThePageAlreadyShownDoesNothingAndAnotherPageAnimatesWithAClick) {
  OpenPanel();
  // Drops what opening the panel may have logged, so the counts below belong to the tab clicks
  // alone.
  world.Service<engine::AudioSystem>().ClearPlayLog();
  const size_t triggers = panelTriggers().size();

  Click("SettingUI/Tabs/Tab_Video");
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(panelTriggers().size(), triggers);

  Click("SettingUI/Tabs/Tab_Audio");
  EXPECT_EQ(panel().state, 1);
  // The trigger numbers do not follow the page index: page 1, audio, fires State03, and going back
  // to video fires State02.
  EXPECT_EQ(panelTriggers().back(), "State03");
  ASSERT_EQ(sounds().size(), 1u);
  EXPECT_EQ(sounds()[0].clip, "Click");
  // The page being left stays up while the change plays.
  EXPECT_TRUE(PageShown("Page_Audio"));
  EXPECT_TRUE(PageShown("Page_Video"));

  // Audio already counts as the current page although its change is still playing, so no second
  // sound is added.
  Click("SettingUI/Tabs/Tab_Audio");
  EXPECT_EQ(sounds().size(), 1u);
  Click("SettingUI/Tabs/Tab_Video");
  EXPECT_EQ(panelTriggers().back(), "State02");
  EXPECT_EQ(sounds().size(), 2u);
}

// Once a tab's change has played, only its page is drawn, the control page's too; the panel opens
// again on the video page alone.
TEST_F(SettingsPanel, EachTabLeavesOnlyItsOwnPageOnceTheChangeHasPlayed) {
  OpenPanel();
  const char* pages[] = {"Page_Video", "Page_Audio", "Page_Control"};
  auto onlyShown = [&](const char* page) {
    for (const char* each : pages) EXPECT_EQ(PageShown(each), std::string(each) == page) << each << " with " << page;
  };
  // Reaches the control page from both other pages and leaves it for both. It ends there, so the
  // panel is closed on a page other than the one it must reopen on.
  for (const char* tab : {"Tab_Control", "Tab_Audio", "Tab_Control", "Tab_Video", "Tab_Control"}) {
    Click((std::string("SettingUI/Tabs/") + tab).c_str());
    StepSeconds(0.5f);
    onlyShown(std::string(tab) == "Tab_Video" ? "Page_Video" : std::string(tab) == "Tab_Audio" ? "Page_Audio" : "Page_Control");
  }
  Click("SettingUI/Button_Cancel");
  StepSeconds(0.5f);
  OpenPanel();
  onlyShown("Page_Video");
}

// The control page's buttons change nothing, so their marks show what the file holds.
TEST_F(SettingsPanel, TheControlPageMarksTheStoredHandAndHapticChoices) {
  struct Case {
    bool rightHanded, haptic;
  };
  // The two cases are opposite in both fields, so a mark that never changed would fail one of
  // them.
  for (Case c : {Case{true, true}, Case{false, false}}) {
    // Starts from the stored settings, so only the two fields under test differ.
    SettingInfo stored = SettingDataCtrl::instance().GetSettingData();
    stored.isRightHanded = c.rightHanded;
    stored.isHaptic = c.haptic;
    SettingDataCtrl::instance().SetSettingData(stored);
    OpenPanel();
    auto marked = [&](const char* button) {
      return Find(std::string("SettingUI/Page_Control/") + button + "/Mark").gameObject().activeSelf();
    };
    EXPECT_EQ(marked("Button_Left"), !c.rightHanded);
    EXPECT_EQ(marked("Button_Right"), c.rightHanded);
    EXPECT_EQ(marked("Button_On"), c.haptic);
    EXPECT_EQ(marked("Button_Off"), !c.haptic);
    Click("SettingUI/Button_Cancel");
    StepSeconds(0.5f);
  }
}

TEST_F(SettingsPanel, EditsOnlyTheWorkingCopyAndCutsFractionsTowardsZero) {
  OpenPanel();
  At<engine::Toggle>("SettingUI/Page_Video/Toggle_Low").Click();
  EXPECT_EQ(panel().changeData.quality, 0);
  Click("SettingUI/Tabs/Tab_Audio");
  // 6.7 becomes 6; rounding to the nearest would give 7.
  slider(1).setValue(6.7f);
  EXPECT_EQ(panel().changeData.volume_voice, 6);
  toggle(2).Click();
  EXPECT_FALSE(panel().changeData.isEffect);

  const SettingInfo edited = panel().changeData;
  // Just outside the channel indexes 0 to 2 on either side. Called shows that the method was found
  // and run, and the comparison below that it changed nothing.
  for (int32_t type : {-1, 3}) {
    EXPECT_EQ(panel().CallByName("SetMute", {type}), engine::CallResult::Called);
    EXPECT_EQ(panel().CallByName("SetVolume", {type}), engine::CallResult::Called);
  }
  EXPECT_EQ(panel().changeData, edited);
  // Without Apply the stored settings are still the defaults, whatever the working copy holds.
  EXPECT_EQ(SettingDataCtrl::instance().GetSettingData(), SettingInfo{});
}

TEST_F(SettingsPanel, ClosingTakesTheLobbyBackToItsStartMenuAndClosesTheLobbyPanelAfterItsAnimation) {
  OpenPanel();
  auto& menu = At<engine::Animator>("LobbyMainUIManager");
  Click("SettingUI/Button_Cancel");
  EXPECT_EQ(GameDataCtrl::instance()->ui_State, Depth::Depth0);
  // The state goes back with the click, but the lobby's own panel waits for the settings panel to
  // finish closing. One frame after the click its trigger must not have fired yet; 0.4 s later it
  // must have.
  EXPECT_NE(menu.firedTriggers().back(), "SettingClose");
  StepSeconds(0.4f);
  EXPECT_EQ(menu.firedTriggers().back(), "SettingClose");
}

}  // namespace
}  // namespace game

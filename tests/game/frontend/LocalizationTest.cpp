/*
 * Checks how a device language becomes a game language and how that picks the captions. Panel sets
 * the language in a world of its own and makes labels with a placeholder text, so a label that was
 * never written can be told from a translated one. The manager is then fetched and given the
 * labels and a table, and the texts are read back. The last test does the same for the component
 * that captions the play modes, which needs a step to run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/LanguageCtrl_Mul.h"
#include "game/frontend/LocalizingManager.h"

namespace game {
namespace {

using Language = LocalizingManager::GameLanguageState;

// Rows are English, Korean and Chinese, in that order; columns follow the order of the labels, so
// column 0 belongs to Text_Start and column 1 to Text_Exit.
const LocalizingManager::CaptionTable kCaptions = {{
    {"Start", "Exit"},
    {"시작", "종료"},
    {"开始", "退出"},
}};

// A panel with two captions as the scene gives them, on a device set to `language`.
struct Panel {
  engine::World world;
  engine::World::Scope scope{world};
  std::vector<engine::Handle<engine::Text>> labels;

  explicit Panel(engine::SystemLanguage language) {
    // Must come before the manager is first fetched in this world: the language it stores then
    // does not follow later changes of the device.
    world.Service<engine::Device>().SetSystemLanguage(language);
    for (const char* name : {"Text_Start", "Text_Exit"}) {
      engine::Text& label = world.CreateObject(name).AddComponent<engine::Text>();
      // Stands for the caption built into the scene and matches no table entry, so an untouched
      // label is recognisable.
      label.setText("as built");
      labels.emplace_back(label);
    }
  }

  // Returns the texts in label order, which is also the column order of the table.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& label : labels) out.push_back(label->text());
    return out;
  }
};

TEST(Localization, TheDeviceLanguagePicksTheCaptions) {
  struct Case {
    engine::SystemLanguage device;
    Language language;
    std::vector<std::string> captions;
  };
  // Simplified and plain Chinese share one row, while Traditional Chinese falls back to English,
  // as does a language without a row, such as Japanese.
  const std::vector<Case> cases = {
      {engine::SystemLanguage::Korean, Language::korean, {"시작", "종료"}},
      {engine::SystemLanguage::ChineseSimplified, Language::chinese, {"开始", "退出"}},
      {engine::SystemLanguage::Chinese, Language::chinese, {"开始", "退出"}},
      {engine::SystemLanguage::ChineseTraditional, Language::english, {"Start", "Exit"}},
      {engine::SystemLanguage::Japanese, Language::english, {"Start", "Exit"}},
      {engine::SystemLanguage::English, Language::english, {"Start", "Exit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::LanguageName(c.device));
    // A new world for each case makes the manager detect the language again instead of keeping the
    // previous case's.
    Panel panel(c.device);
    LocalizingManager& manager = LocalizingManager::GetInstance();
    EXPECT_EQ(manager.gameLanguage, c.language);
    manager.MatchingLocalizing(panel.labels, kCaptions);
    EXPECT_EQ(panel.Captions(), c.captions);
  }
}

TEST(Localization, TheStatesDetectionNeverGivesLeaveCaptionsAsTheSceneGaveThem) {
  for (Language language : {Language::systemLanguage, Language::taiwan}) {
    Panel panel(engine::SystemLanguage::Korean);
    LocalizingManager& manager = LocalizingManager::GetInstance();
    // Forced by hand, since detection does not yield these two. With no row to take from, the
    // labels must keep their text and not fall back to English, even on this Korean device.
    manager.gameLanguage = language;
    manager.MatchingLocalizing(panel.labels, kCaptions);
    EXPECT_EQ(panel.Captions(), (std::vector<std::string>{"as built", "as built"}));
  }
}

TEST(Localization, AskingForTheSystemLanguageStoresNothing) {
  Panel panel(engine::SystemLanguage::Korean);
  LocalizingManager& manager = LocalizingManager::GetInstance();
  // Changed after the manager has stored Korean. The query then answers from the device as it is
  // now, Chinese, while the stored language stays Korean.
  panel.world.Service<engine::Device>().SetSystemLanguage(engine::SystemLanguage::ChineseSimplified);
  EXPECT_EQ(manager.GetSystemLanguage(), Language::chinese);
  EXPECT_EQ(manager.gameLanguage, Language::korean);
}

TEST(Localization, TheModeCaptionsAreKoreanOnlyOnAKoreanDevice) {
  struct Case {
    engine::SystemLanguage device;
    std::vector<std::string> captions;
  };
  for (const Case& c : {Case{engine::SystemLanguage::Korean, {"혼자하기", "월드대전", "친구대전"}},
                        Case{engine::SystemLanguage::ChineseSimplified, {"Single", "Multi(World)", "Multi(Friend)"}}}) {
    SCOPED_TRACE(engine::LanguageName(c.device));
    Panel panel(c.device);
    // Drops the two standard labels so that Captions reads only the three mode texts added below.
    panel.labels.clear();
    LanguageCtrl_Mul& modes = panel.world.CreateObject("Modes").AddComponent<LanguageCtrl_Mul>();
    // Walks over the fields by address, so each gets a text of its own and the labels keep the
    // order alone, world, friend_ that the expected captions use.
    for (engine::Handle<engine::Text>* field : {&modes.alone, &modes.world, &modes.friend_}) {
      *field = panel.world.CreateObject("Mode").AddComponent<engine::Text>();
      panel.labels.push_back(*field);
    }
    // The component writes its captions in this step, so the three fields have to be filled before
    // it.
    panel.world.Step(0.02f);
    EXPECT_EQ(panel.Captions(), c.captions);
  }
}

}  // namespace
}  // namespace game

// The lobby scene file as it ships: every fixed caption of its menu and of its settings panel
// shows in the game's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/PersistentData.h"
#include "engine/ui/Graphic.h"
#include "game/content/Content.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

// One language and the captions expected in it. The rows at the end of the file fill the fields by
// position, so a new field needs a value in the same place in every row.
struct Captions {
  engine::SystemLanguage language;
  const char* multiWorld;  // the game-mode panel's
  const char* left;        // the settings panel's control page
  const char* rate;        // player 2's record line
  const char* bestRegion;  // the region page's
};

class LobbyCaptions : public ::testing::TestWithParam<Captions> {};

TEST_P(LobbyCaptions, TheMenuAndTheSettingsPanelSpeakTheGamesLanguage) {
  testsupport::TempFolder data;
  engine::World world;
  engine::World::Scope scope(world);
  world.Service<engine::PersistentData>().SetOverride(data.path());
  world.Service<engine::BuildConfig>().settings.recordServerUrl = "http://127.0.0.1:1";
  // Set before the scene is loaded, so the captions are already in this language when they are
  // read after a single frame.
  world.Service<engine::Device>().SetSystemLanguage(GetParam().language);
  content::Install(world);
  world.scenes().LoadScene("Lobby");
  world.Step(0.02f);
  ASSERT_EQ(world.scenes().GetActiveScene().name(), "Lobby");
  auto caption = [&](const std::string& path) {
    // The first path segment names an object in the world and the rest is looked up beneath it:
    // "SettingUI/Page_Control/Button_Left/Text" finds "SettingUI", then
    // "Page_Control/Button_Left/Text".
    engine::GameObject* menu = world.Find(path.substr(0, path.find('/')));
    engine::Transform* label = menu ? menu->transform().Find(path.substr(path.find('/') + 1)) : nullptr;
    // A missing label gives a text that holds its path, so the comparison fails and says which
    // label is gone, and the other captions are still checked.
    return label ? label->gameObject().GetComponent<engine::Text>()->text() : "(no label at " + path + ")";
  };
  EXPECT_EQ(caption("LobbyMainUIManager/Panel_GameMode/Button_MultiWorld/Text"), GetParam().multiWorld);
  EXPECT_EQ(caption("SettingUI/Page_Control/Button_Left/Text"), GetParam().left);
  EXPECT_EQ(caption("LobbyMainUIManager/Panel_Multi/Text_Rate2"), GetParam().rate);
  EXPECT_EQ(caption("LobbyMainUIManager/Panel_Server/Button_Region4/Text"), GetParam().bestRegion);
}

// Each row runs the whole test again with its own world and data folder.
INSTANTIATE_TEST_SUITE_P(
    Languages, LobbyCaptions,
    ::testing::Values(Captions{engine::SystemLanguage::English, "Multi(World)", "Left", "Rate", "BestRegion"},
                      Captions{engine::SystemLanguage::Korean, "월드 대전", "왼손", "승률", "최적서버"},
                      Captions{engine::SystemLanguage::Chinese, "网络游戏", "左手", "胜利概率", "最佳服务器"}));

}  // namespace
}  // namespace game

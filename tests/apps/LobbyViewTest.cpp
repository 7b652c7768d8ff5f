// The lobby in the desktop window, walked with the mouse as a person walks it: from the title
// past the lobby's ad, through the start menu, the game-mode choice and the stage choice onto the
// range, with the stage locks following the saved progress; and back from a won stage through the
// range's end panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/BuildConfig.h"
#include "engine/platform/DesktopInterstitialAd.h"
#include "engine/platform/PersistentData.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/match/GameManager.h"
#include "game/match/WorldUICtrl2.h"
#include "game/persistence/UserData.h"
#include "game/services/AdsManager.h"
#include "tests/apps/RangeWindow.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/TempFolder.h"

namespace {

using range_window::ClickOn;
using range_window::RunUntil;
using Window = range_window::Range;

constexpr int kKeyR = 82;  // GLFW_KEY_R, the desktop's stand-in for the headset's home key
constexpr const char* kMenu = "LobbyMainUIManager";

std::string ActiveScene(Window& w) { return w.world.scenes().GetActiveScene().name(); }

// Hidden panels too, below the lobby's menu object.
engine::GameObject& Part(Window& w, const std::string& path) {
  engine::GameObject* menu = w.world.Find(kMenu);
  engine::Transform* found = menu ? menu->transform().Find(path) : nullptr;
  if (!found) throw std::runtime_error("the lobby has no \"" + path + "\"");
  return found->gameObject();
}

bool Click(Window& w, const std::string& path) { return ClickOn(w, Part(w, path + "/Back")); }

// The title's version check cannot reach a record server and lets the player on.
std::unique_ptr<Window> FromTheTitle(const testsupport::TempFolder& data, const std::vector<int>& clearedStages) {
  auto w = std::make_unique<Window>(engine::SystemLanguage::English, "Title", [&](engine::World& world) {
    world.Service<engine::PersistentData>().SetOverride(data.path());
    world.Service<engine::BuildConfig>().settings.recordServerUrl = "http://127.0.0.1:1";
    for (int stage : clearedStages) game::UserData::SaveUserData(world, stage);
  });
  return w;
}

// The lobby opens on its full-screen ad, closed with its own button once it offers one.
void CloseTheAd(Window& w) {
  auto& ads = game::AdsManager::Instance();
  ASSERT_TRUE(ads);
  // Held here: a closed ad is replaced by the next request at once.
  const std::shared_ptr<engine::InterstitialAd> shown = ads->interstitial;
  auto* ad = dynamic_cast<engine::DesktopInterstitialAd*>(shown.get());
  ASSERT_NE(ad, nullptr);
  auto closeFace = [&]() -> engine::GameObject* {
    engine::Transform* face = ad->panel() ? ad->panel()->transform().Find("Close/Image") : nullptr;
    return face && face->gameObject().activeInHierarchy() ? &face->gameObject() : nullptr;
  };
  ASSERT_TRUE(RunUntil(w, 10, [&] { return closeFace() != nullptr; })) << "the ad offers no close button";
  ASSERT_TRUE(ClickOn(w, *closeFace())) << "the ad's close button cannot be pointed at";
  EXPECT_FALSE(ad->panel() && ad->panel()->activeInHierarchy());
}

void Recenter(Window& w) {
  w.session->window().OnKey(kKeyR, true);
  w.Run(1.2f);
  w.session->window().OnKey(kKeyR, false);
  w.Run(0.2f);
  ASSERT_TRUE(game::GameDataCtrl::instance()->isResetUI);
}

bool Unlocked(Window& w, int stage) {
  engine::GameObject& button = Part(w, "Panel_Stage/Button_Stage" + std::to_string(stage));
  const engine::Transform* lock = button.transform().Find("Image");
  return button.GetComponent<engine::Button>()->interactable() && (!lock || !lock->gameObject().activeSelf());
}

// From the start menu through the game mode and the stage choice onto the range at `stage`, the
// stages after it still locked.
void ToTheRange(Window& w, int stage) {
  ASSERT_TRUE(Click(w, "Panel_Start/Button_GameMode")) << "the start menu's Game Mode cannot be pointed at";
  w.Run(0.2f);
  EXPECT_TRUE(Part(w, "Panel_GameMode").activeInHierarchy());
  EXPECT_FALSE(Part(w, "Panel_Start").activeInHierarchy());
  ASSERT_TRUE(Click(w, "Panel_GameMode/Button_Single"));
  w.Run(0.2f);
  ASSERT_TRUE(Part(w, "Panel_Stage").activeInHierarchy());

  for (int s = 0; s < 5; ++s) EXPECT_EQ(Unlocked(w, s), s <= stage) << "stage button " << s;
  ASSERT_TRUE(Click(w, "Panel_Stage/Button_Stage" + std::to_string(stage)));
  ASSERT_TRUE(RunUntil(w, 20, [&] { return ActiveScene(w) == "PlayGame"; })) << "still in " << ActiveScene(w);
  EXPECT_EQ(game::GameDataCtrl::instance()->level, stage);
}

struct Walk {
  std::vector<int> clearedStages;
  int stage;  // the stage clicked, the first one still locked being the one after it
};

class LobbyWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(LobbyWalk, AMouseGoesFromTheTitleThroughTheMenusOntoTheRangeAtAnUnlockedStage) {
  REQUIRE_DISPLAY();
  testsupport::TempFolder data;
  auto w = FromTheTitle(data, GetParam().clearedStages);
  ASSERT_TRUE(w->session);
  ASSERT_TRUE(RunUntil(*w, 10, [&] { return ActiveScene(*w) == "Lobby"; }));
  ASSERT_NO_FATAL_FAILURE(CloseTheAd(*w));
  ASSERT_NO_FATAL_FAILURE(Recenter(*w));
  ASSERT_NO_FATAL_FAILURE(ToTheRange(*w, GetParam().stage));
}

INSTANTIATE_TEST_SUITE_P(Progress, LobbyWalk,
                         ::testing::Values(Walk{{}, 0}, Walk{{0}, 1}),
                         [](const ::testing::TestParamInfo<Walk>& p) { return "Stage" + std::to_string(p.param.stage); });

// Hidden parts too, below the range's panel board.
engine::GameObject& EndPanel(Window& w, const std::string& part) {
  engine::GameObject* board = w.world.Find("WorldUI");
  engine::Transform* found = board ? board->transform().Find("EndUI/" + part) : nullptr;
  if (!found) throw std::runtime_error("the range has no \"" + part + "\" on its end panel");
  return found->gameObject();
}

// Stage 1 won on the range, the player goes back to the lobby with the end panel's exit button and
// finds stage 2 open there. The match is brought to the last arrow of its third set, the player
// 4-0 up with three tens against three eights; the end of that end, as the range reports it once
// both arrows are resolved, wins the stage 6-0.
TEST(LobbyWalkBack, AfterAWonStageTheEndPanelLeadsBackToTheLobbyWithTheNextStageOpen) {
  REQUIRE_DISPLAY();
  testsupport::TempFolder data;
  auto w = FromTheTitle(data, {});
  ASSERT_TRUE(w->session);
  ASSERT_TRUE(RunUntil(*w, 10, [&] { return ActiveScene(*w) == "Lobby"; }));
  ASSERT_NO_FATAL_FAILURE(CloseTheAd(*w));
  ASSERT_NO_FATAL_FAILURE(Recenter(*w));
  ASSERT_NO_FATAL_FAILURE(ToTheRange(*w, 0));

  ASSERT_TRUE(RunUntil(*w, 10, [&] { return game::WorldUICtrl2::instance() && game::GameManager::instance(); }));
  ASSERT_NO_FATAL_FAILURE(range_window::PressStart(*w));
  ASSERT_NO_FATAL_FAILURE(range_window::WaitForTheTurn(*w));
  auto& gm = game::GameManager::instance();
  gm->arrowCount = 9;
  gm->playerSet = 4;
  gm->cpuSet = 0;
  for (size_t arrow = 7; arrow <= 9; ++arrow) {
    gm->scoreArray[0][arrow] = 10;
    gm->scoreArray[1][arrow] = 8;
  }
  gm->CheckScoreBoard(0);
  engine::GameObject& exit = EndPanel(*w, "Button_Exit");
  ASSERT_TRUE(RunUntil(*w, 10, [&] { return exit.activeInHierarchy(); })) << "the end panel never offered its exit";
  EXPECT_TRUE(gm->isEnd);
  EXPECT_TRUE(EndPanel(*w, "Text_Win_S").activeInHierarchy());
  EXPECT_TRUE(EndPanel(*w, "Button_NextStage").activeInHierarchy()) << "a won stage offers the next one";
  EXPECT_FALSE(EndPanel(*w, "Button_Retry").activeInHierarchy());
  w->Run(1.0f);  // the panel grows into place

  ASSERT_TRUE(ClickOn(*w, EndPanel(*w, "Button_Exit/Image"))) << "the end panel's exit cannot be pointed at";
  ASSERT_TRUE(RunUntil(*w, 20, [&] { return ActiveScene(*w) == "Lobby"; })) << "still in " << ActiveScene(*w);
  ASSERT_NO_FATAL_FAILURE(CloseTheAd(*w));
  EXPECT_TRUE(game::GameDataCtrl::instance()->isResetUI) << "the recentred view outlives the range";
  ASSERT_NO_FATAL_FAILURE(ToTheRange(*w, 1));
}

// Run by hand (--gtest_also_run_disabled_tests) to make the README's pictures of the lobby, written
// to $ARCHERY_SCREENSHOT_DIR (default /tmp).
TEST(LobbyView, DISABLED_WritesTheReadmeScreenshots) {
  REQUIRE_DISPLAY();
  const char* dir = std::getenv("ARCHERY_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? dir : "/tmp";
  testsupport::TempFolder data;
  auto w = FromTheTitle(data, {0, 1});
  ASSERT_TRUE(w->session);
  ASSERT_TRUE(RunUntil(*w, 10, [&] { return ActiveScene(*w) == "Lobby"; }));
  ASSERT_NO_FATAL_FAILURE(CloseTheAd(*w));
  ASSERT_NO_FATAL_FAILURE(Recenter(*w));
  auto shoot = [&](const char* name) {
    w->Run(0.5f);
    w->Draw();
    EXPECT_TRUE(w->session->WritePng(folder + "/" + name));
  };
  shoot("lobby-start.png");
  ASSERT_TRUE(Click(*w, "Panel_Start/Button_GameMode"));
  shoot("lobby-game-mode.png");
  ASSERT_TRUE(Click(*w, "Panel_GameMode/Button_Single"));
  shoot("lobby-stages.png");
  ASSERT_TRUE(Click(*w, "Panel_Stage/Button_Back"));
  ASSERT_TRUE(Click(*w, "Panel_GameMode/Button_MultiFriend"));
  for (int digit : {4, 2}) ASSERT_TRUE(Click(*w, "Panel_Friend/Button_" + std::to_string(digit)));
  shoot("lobby-friend-code.png");
  ASSERT_TRUE(Click(*w, "Panel_Friend/Button_Back"));
  ASSERT_TRUE(Click(*w, "Panel_GameMode/Button_Server"));
  shoot("lobby-server.png");
  ASSERT_TRUE(Click(*w, "Panel_Server/Button_Cancel"));
  ASSERT_TRUE(Click(*w, "Panel_GameMode/Button_Back"));
  ASSERT_TRUE(Click(*w, "Panel_Start/Button_Setting"));
  // The panel opens 0.4 s after the click and grows for a quarter second.
  w->Run(0.5f);
  shoot("lobby-settings.png");
  engine::GameObject* controlTab = w->world.Find("SettingUI/Tabs/Tab_Control/Image");
  ASSERT_NE(controlTab, nullptr);
  ASSERT_TRUE(ClickOn(*w, *controlTab));
  shoot("lobby-settings-control.png");
}

}  // namespace

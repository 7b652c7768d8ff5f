// The lobby in the desktop window, walked with the mouse as a person walks it: from the title
// past the lobby's ad, through the start menu, the game-mode choice and the stage choice onto the
// range, with the stage locks following the saved progress; back from a won stage through the
// range's end panel; and the leaderboard panel and the record lines against a real record server.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/NetworkSession.h"
#include "engine/platform/AccountService.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/DesktopInterstitialAd.h"
#include "engine/platform/PersistentData.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/match/GameManager.h"
#include "game/match/WorldUICtrl2.h"
#include "game/persistence/LeaderBoardCtrl.h"
#include "game/persistence/RecordTest.h"
#include "game/persistence/UserData.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServicesManager.h"
#include "tests/apps/RangeWindow.h"
#include "tests/support/ChildProcess.h"
#include "tests/game/persistence/RecordServerProcess.h"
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

// Unless `configure` points the build elsewhere, the title's version check cannot reach a record
// server and lets the player on.
std::unique_ptr<Window> FromTheTitle(const testsupport::TempFolder& data, const std::vector<int>& clearedStages,
                                     const std::function<void(engine::BuildSettings&)>& configure = {}) {
  auto w = std::make_unique<Window>(engine::SystemLanguage::English, "Title", [&](engine::World& world) {
    world.Service<engine::PersistentData>().SetOverride(data.path());
    engine::BuildSettings& settings = world.Service<engine::BuildConfig>().settings;
    settings.recordServerUrl = "http://127.0.0.1:1";
    settings.saveKeyStrength = engine::KeyStrength::Min;
    if (configure) configure(settings);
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

// A form posted to the record server from the window's world, as the game's own client posts it.
void Post(Window& w, const char* path, const std::vector<std::pair<std::string, std::string>>& fields) {
  engine::WebForm form;
  for (const auto& [name, value] : fields) form.AddField(name, value);
  auto request = game::RecordTest::PostToServer(w.world, path, form);
  ASSERT_TRUE(range_window::RunInRealTimeUntil(w, 10, [&] { return request->isDone(); }));
  ASSERT_EQ(request->result(), engine::WebResult::Success) << path << ": " << request->error();
}

std::vector<std::string> Texts(const std::array<engine::Handle<engine::Text>, game::LeaderBoardCtrl::kRows>& labels) {
  std::vector<std::string> out;
  for (const auto& label : labels) out.push_back(label ? label->text() : "(none)");
  return out;
}

std::string Drawn(Window& w, const std::string& path) {
  const engine::DrawnText* text = range_window::Caption(w, path);
  return text ? text->text : "(not drawn)";
}

// The lobby against a real archery-record-server (with a write key) and, for the multiplayer panel,
// a real archery-room-server and a second game on loopback. The title's version check passes on
// the server's word; a score submitted from the leaderboard panel reaches the board under the
// account's name once the player logs in with the panel's button; the two record lines show the
// wins and losses the server holds for both players when they meet.
TEST(LobbyRecords, TheLeaderboardAndTheRecordLinesShowWhatTheRecordServerHolds) {
  REQUIRE_DISPLAY();
  const std::string writeKey = "lobby-test-write-key";
  game::testing::RecordServerProcess records({"ARCHERY_RECORD_WRITE_KEY=" + writeKey});
  ASSERT_TRUE(records.SetVersion("Archery", "1.0.0"));
  testsupport::ServerProcess rooms(ROOM_SERVER_BIN, {"--listen", "127.0.0.1:0"});
  testsupport::TempFolder data, otherData;
  auto w = FromTheTitle(data, {}, [&](engine::BuildSettings& settings) {
    settings.recordServerUrl = records.baseUrl();
    settings.recordServerWriteKey = writeKey;
    settings.multiplayerAddress = rooms.address();
    settings.onlineGamesDesktopPlayer = "Alice";
  });
  ASSERT_TRUE(w->session);
  ASSERT_TRUE(range_window::RunInRealTimeUntil(*w, 10, [&] { return ActiveScene(*w) == "Lobby"; }))
      << "the title did not let a current build on";
  ASSERT_NO_FATAL_FAILURE(CloseTheAd(*w));
  ASSERT_NO_FATAL_FAILURE(Recenter(*w));

  auto& board = game::LeaderBoardCtrl::instance();
  ASSERT_TRUE(board);
  const std::string game = board->gameName;
  ASSERT_NO_FATAL_FAILURE(Post(*w, "/LeaderBoard/UpdateScore.php", {{"Game", game}, {"Name", "Bob"}, {"Score", "950"}}));
  ASSERT_NO_FATAL_FAILURE(Post(*w, "/LeaderBoard/UpdateScore.php", {{"Game", game}, {"Name", "Carol"}, {"Score", "900"}}));

  // Without a login the score goes under no name: the top of the board and the login button.
  board->MyScoreUpdate(870);
  ASSERT_TRUE(range_window::RunInRealTimeUntil(*w, 10, [&] { return board->loginUI->activeSelf(); }))
      << "the panel offered no login";
  std::vector<std::string> names(game::LeaderBoardCtrl::kRows, "-"), scores = names;
  names[1] = "Bob", scores[1] = "950", names[2] = "Carol", scores[2] = "900";
  EXPECT_EQ(Texts(board->text_names), names);
  EXPECT_EQ(Texts(board->text_scores), scores);
  w->Run(0.5f);
  w->Draw();
  EXPECT_EQ(Drawn(*w, "LeaderBoard/Panel/Row1/Name"), "Bob");

  engine::AccountService& account = w->world.Service<engine::AccountService>();
  account.SetRecord(R"({"ret_code":"0000","data":{"username":"alice@example.com"}})");
  ASSERT_TRUE(ClickOn(*w, *w->world.Find("LeaderBoard/Panel/Button_Login/Back"))) << "the login button cannot be pointed at";
  EXPECT_EQ(account.loginCount(), 1);
  EXPECT_FALSE(board->loginUI->activeSelf());
  // The headset's account SDK answers the login by name.
  ASSERT_TRUE(w->world.SendMessage("GameServicesManager", "LoginCallback", {std::string(R"({"isSuccess":"true","msg":"ok"})")}));
  ASSERT_TRUE(range_window::RunInRealTimeUntil(*w, 10, [&] { return board->text_myRank->text() == "3"; }))
      << "the own rank never came; it shows \"" << board->text_myRank->text() << "\"";
  names[0] = names[3] = "alice", scores[0] = scores[3] = "870";
  EXPECT_EQ(Texts(board->text_names), names);
  EXPECT_EQ(Texts(board->text_scores), scores);
  w->Run(0.5f);
  w->Draw();
  EXPECT_EQ(Drawn(*w, "LeaderBoard/Panel/MyRank/Rank"), "3");
  EXPECT_EQ(Drawn(*w, "LeaderBoard/Panel/Row3/Name"), "alice");
  ASSERT_TRUE(ClickOn(*w, *w->world.Find("LeaderBoard/Panel/Button_Close/Back")));
  EXPECT_FALSE(board->gameObject().activeSelf()) << "the close button left the panel up";

  // The records as the server will hold them: Alice 3 wins and 2 losses, Bob 1 and 4.
  for (const char* result : {"win", "win", "lose", "win", "lose"})
    ASSERT_NO_FATAL_FAILURE(Post(*w, "/LeaderBoard/RecordUpdate.php", {{"Game", "Archery"}, {"Name", "Alice"}, {"Info", result}}));
  for (const char* result : {"lose", "win", "lose", "lose", "lose"})
    ASSERT_NO_FATAL_FAILURE(Post(*w, "/LeaderBoard/RecordUpdate.php", {{"Game", "Archery"}, {"Name", "Bob"}, {"Info", result}}));

  ASSERT_TRUE(Click(*w, "Panel_Start/Button_GameMode"));
  // The first press of Multi(World) may only sign the player in; a signed-in press opens the panel.
  auto& services = game::GameServicesManager::Instance();
  ASSERT_TRUE(services);
  for (int press = 0; press < 2 && !Part(*w, "Panel_Multi").activeInHierarchy(); ++press) {
    ASSERT_TRUE(Click(*w, "Panel_GameMode/Button_MultiWorld"));
    range_window::RunInRealTimeUntil(*w, 3, [&] { return services->isSignedIn(); });
    w->Run(0.3f);
  }
  ASSERT_TRUE(Part(*w, "Panel_Multi").activeInHierarchy());
  engine::NetworkSession& session = w->world.Service<engine::NetworkSession>();
  ASSERT_TRUE(range_window::RunInRealTimeUntil(*w, 20, [&] { return session.inRoom(); })) << "no room was made";

  auto bob = std::async(std::launch::async, [&] {
    return testsupport::RunProcess({ARCHERY_PROGRAM, "--headless", "--mute", "--scene", "Lobby", "--online-join",
                                     "--data-dir", otherData.path().string(), "--set", "multiplayer.address=" + rooms.address(),
                                     "--set", "onlineGames.desktopPlayer=Bob", "--set", "recordServer.baseUrl=" + records.baseUrl()},
                                    std::chrono::seconds(90));
  });
  const std::string me = "승 : 3  패 : 2", other = "승 : 1  패 : 4";
  engine::Text& meLine = *Part(*w, "Panel_Multi/Text_RecordMe").GetComponent<engine::Text>();
  engine::Text& otherLine = *Part(*w, "Panel_Multi/Text_RecordOther").GetComponent<engine::Text>();
  EXPECT_TRUE(range_window::RunInRealTimeUntil(*w, 60, [&] {
    return ActiveScene(*w) != "Lobby" || (meLine.text() == me && otherLine.text() == other);
  }));
  ASSERT_EQ(ActiveScene(*w), "Lobby") << "the match began before both record lines came";
  EXPECT_EQ(meLine.text(), me);
  EXPECT_EQ(otherLine.text(), other);
  EXPECT_EQ(Part(*w, "Panel_Multi/Text_Nickname1").GetComponent<engine::Text>()->text(), "Alice");
  EXPECT_EQ(Part(*w, "Panel_Multi/Text_Nickname2").GetComponent<engine::Text>()->text(), "Bob");
  w->Draw();
  EXPECT_EQ(Drawn(*w, "LobbyMainUIManager/Panel_Multi/Text_RecordMe"), me);
  EXPECT_EQ(Drawn(*w, "LobbyMainUIManager/Panel_Multi/Text_RecordOther"), other);
  // Both headsets go on into the match, the second game to its end.
  range_window::RunInRealTimeUntil(*w, 30, [&] { return bob.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  const testsupport::ProcessResult result = bob.get();
  EXPECT_EQ(result.exitCode, 0) << result.out;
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

/*
 * Presses the back key in a lobby built from the real scene files and checks where the game goes.
 * The outcome depends on the menu depth in GameDataCtrl, on whether the settings panel is open,
 * and on the platform. Each test arranges that state, taps the key, steps one frame, and then
 * reads the depth, the active scene and the quit request.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "game/content/FrontendAssets.h"
#include "game/content/Content.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/frontend/LoadingSceneManager.h"
#include "game/frontend/SettingUICtrl.h"
#include "tests/support/SceneLookup.h"
#include "tests/support/Stepping.h"

namespace game {
namespace {

using Depth = GameDataCtrl::UI_State;

// A lobby on an Android headset, with the player already recentred.
struct AndroidLobby {
  engine::World world;
  engine::World::Scope scope{world};

  AndroidLobby() {
    content::AddFrontendAssets(world);
    world.scenes().Register("Lobby", content::FileScene(world, "Lobby"));
    world.scenes().Register("Loading", content::FileScene(world, "Loading"));
    // An empty scene is enough here, since the match only has to be the active scene.
    world.scenes().Register("PlayGame", [](engine::World&, engine::Scene&) {});
    // At 0.02 seconds a frame this is about five frames, well inside the 200 allowed for reaching
    // the lobby.
    world.scenes().setBackgroundLoadSeconds(0.1);
    world.Service<engine::Device>().SetPlatform(engine::RuntimePlatform::Android);
    world.scenes().LoadScene("Lobby");
    world.Step(0.02f);
    // The lobby reacts only once the player has recentred; the gate has its own tests.
    data().isResetUI = true;
  }

  GameDataCtrl& data() { return *GameDataCtrl::instance(); }
  LobbyMainUIManager& lobby() { return LobbyMainUIManager::GetInstance(); }
  SettingUICtrl& settings() { return *SettingUICtrl::instance(); }

  void PressBack() {
    // The tap is only queued here; the step that follows lets the game see it. One call is one
    // press.
    world.Service<engine::Input>().Tap(engine::KeyCode::Escape);
    world.Step(0.02f);
  }
};

struct BackButton : ::testing::Test, AndroidLobby {};

TEST(BackButtonByDepth, WalksTheLobbyMenuBack) {
  struct Case {
    const char* name;
    std::function<void(AndroidLobby&)> arrange;
    Depth after;
    bool quits;
  };
  const std::vector<Case> cases = {
      {"start menu quits", [](AndroidLobby& t) { t.data().ui_State = Depth::Depth0; }, Depth::Depth0, true},
      {"game mode returns to start", [](AndroidLobby& t) { t.data().ui_State = Depth::Depth1; }, Depth::Depth0, false},
      {"stage choice returns to game mode",
       [](AndroidLobby& t) {
         // Depth2 is shared by the stage choice and the multiplayer panel, and isMulti tells them
         // apart. Both lead back to Depth1.
         t.data().ui_State = Depth::Depth2;
         t.lobby().isMulti = false;
       },
       Depth::Depth1, false},
      {"multiplayer panel returns to game mode",
       [](AndroidLobby& t) {
         t.data().ui_State = Depth::Depth2;
         t.lobby().isMulti = true;
       },
       Depth::Depth1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new lobby for each case, so the quit request of the first can't show up in the others.
    AndroidLobby t;
    c.arrange(t);
    t.PressBack();
    EXPECT_EQ(t.data().ui_State, c.after);
    EXPECT_EQ(t.world.quitRequested(), c.quits);
  }
}

TEST_F(BackButton, WithTheSettingsPanelOpenClosesItUnappliedAndASecondPressQuits) {
  data().ui_State = Depth::Depth1;
  // The open panel changes what Depth1 does: this press closes it and lands on Depth0, and the
  // next press is then an ordinary one on the start menu, which quits.
  settings().isOpen = true;

  PressBack();
  EXPECT_FALSE(settings().isOpen);
  EXPECT_EQ(data().ui_State, Depth::Depth0);
  EXPECT_FALSE(world.quitRequested());

  PressBack();
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(BackButton, DuringAMatchGoesToTheLobbyThroughTheLoadingScene) {
  // Loaded between frames, so the match is already the active scene when the key is pressed.
  world.scenes().LoadScene("PlayGame");
  data().ui_State = Depth::Depth3;

  PressBack();
  EXPECT_TRUE(testsupport::ActiveSceneIs(world, "Loading"));
  // The loading scene takes its destination from this static value, so it is checked before the
  // wait for the lobby.
  EXPECT_EQ(LoadingSceneManager::nextScene(), "Lobby");
  EXPECT_GT(testsupport::StepUntil(world, [&] { return testsupport::ActiveSceneIs(world, "Lobby"); }, 200), 0);
}

// The desktop window plays the headset, Escape its back key.
TEST_F(BackButton, WorksOnTheDesktopWhereTheWindowPlaysTheHeadset) {
  world.Service<engine::Device>().SetPlatform(engine::RuntimePlatform::Desktop);
  // This flag is the only difference from the plain desktop, where the same press does nothing.
  world.Service<engine::Device>().SetHeadsetPlayedOnDesktop(true);
  data().ui_State = Depth::Depth1;
  PressBack();
  EXPECT_EQ(data().ui_State, Depth::Depth0);
}

TEST_F(BackButton, DoesNothingOffAndroid) {
  world.Service<engine::Device>().SetPlatform(engine::RuntimePlatform::Desktop);
  for (Depth depth : {Depth::Depth0, Depth::Depth1, Depth::Depth2, Depth::Depth3}) {
    data().ui_State = depth;
    // Open at Depth1 only, so the loop covers a closed panel and an open one.
    settings().isOpen = depth == Depth::Depth1;
    PressBack();
    EXPECT_EQ(data().ui_State, depth);
    EXPECT_EQ(settings().isOpen, depth == Depth::Depth1);
    EXPECT_TRUE(testsupport::ActiveSceneIs(world, "Lobby"));
    // Checked at each depth, because Depth0 is where the same press would quit on Android.
    EXPECT_FALSE(world.quitRequested());
  }
}

}  // namespace
}  // namespace game

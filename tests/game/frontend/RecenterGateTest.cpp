/*
 * Loads the real Lobby scene and checks that its menu stays dead until the headset has been
 * recentred there. The fixture requests a recentre through the headset service, steps one frame,
 * and then probes the menu with a command whose effect shows in the shared state of GameDataCtrl.
 * PlayGame is an empty stand-by scene, used to show what survives a change of scene and that a
 * recentre made there does not count.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/HeadsetRig.h"
#include "game/content/FrontendAssets.h"
#include "game/content/Content.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LobbyMainUIManager.h"

namespace game {
namespace {

using Depth = GameDataCtrl::UI_State;

struct RecenterGate : ::testing::Test {
  engine::World world;
  // Takes the world declared above it, so it must stay below: members are built in order and
  // destroyed in reverse.
  engine::World::Scope scope{world};

  RecenterGate() {
    content::AddFrontendAssets(world);
    world.scenes().Register("Lobby", content::FileScene(world, "Lobby"));
    world.scenes().Register("PlayGame", [](engine::World&, engine::Scene&) {});
    world.scenes().LoadScene("Lobby");
    world.Step(0.02f);
  }

  GameDataCtrl& data() { return *GameDataCtrl::instance(); }

  // The long press of the home key: the headset recentres at the start of the next frame.
  void LongPressHome() {
    world.Service<engine::HeadsetRig>().RequestRecenter();
    world.Step(0.02f);
  }

  // A menu command the player might click: does the lobby react to it?
  bool LobbyReacts() {
    // Starting from Depth1 makes Depth0 proof that the command ran. When the gate is closed, the
    // state is left at Depth1.
    data().ui_State = Depth::Depth1;
    LobbyMainUIManager::GetInstance().ClickAnimButton("ReturnStart");
    return data().ui_State == Depth::Depth0;
  }
};

TEST_F(RecenterGate, TheLobbyIgnoresItsMenuUntilTheLongPressThenTheGateStaysOpen) {
  ASSERT_TRUE(data().ResetUI);
  EXPECT_TRUE(data().ResetUI->activeSelf());
  EXPECT_FALSE(LobbyReacts());

  LongPressHome();
  EXPECT_TRUE(data().isResetUI);
  EXPECT_FALSE(data().ResetUI->activeSelf());
  EXPECT_TRUE(LobbyReacts());
}

TEST_F(RecenterGate, StaysOpenAfterAMatchAndThePromptDoesNotComeBack) {
  LongPressHome();
  engine::Handle<GameDataCtrl> kept = GameDataCtrl::instance();

  world.scenes().LoadScene("PlayGame");
  world.Step(0.02f);
  world.scenes().LoadScene("Lobby");
  world.Step(0.02f);

  EXPECT_EQ(GameDataCtrl::instance(), kept);
  EXPECT_EQ(world.FindObjectsOfType<GameDataCtrl>(true).size(), 1u);
  EXPECT_FALSE(data().ResetUI->activeSelf());
  EXPECT_EQ(world.Find("ResetUI"), nullptr);
  EXPECT_TRUE(LobbyReacts());
}

TEST_F(RecenterGate, ARecentringOutsideTheLobbyLeavesItClosed) {
  world.scenes().LoadScene("PlayGame");
  LongPressHome();
  EXPECT_FALSE(data().isResetUI);

  world.scenes().LoadScene("Lobby");
  world.Step(0.02f);
  EXPECT_FALSE(LobbyReacts());
  LongPressHome();
  EXPECT_TRUE(LobbyReacts());
}

}  // namespace
}  // namespace game

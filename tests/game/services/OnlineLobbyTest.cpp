// Headsets in the lobby meet on one loopback room service: the first makes the room, the second
// joins, both learn both names and both move into the online range; a third finds no way in; the
// region page and a headset put down keep or take players offline.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "tests/game/frontend/LobbyHeadset.h"

namespace game {
namespace {

using testing::LobbyHeadset;

struct Lobby : ::testing::Test {
  std::shared_ptr<engine::LoopbackService> service = testsupport::MakeLoopback();
  std::vector<std::unique_ptr<LobbyHeadset>> headsets;

  LobbyHeadset& Join(const std::string& player) {
    headsets.push_back(std::make_unique<LobbyHeadset>(player, service));
    LobbyHeadset& h = *headsets.back();
    h.world.Service<engine::Device>().SetSystemLanguage(engine::SystemLanguage::English);
    h.Run([&] { LocalizingManager::GetInstance().gameLanguage = LocalizingManager::GameLanguageState::english; });
    return h;
  }
  std::vector<engine::World*> Worlds() {
    std::vector<engine::World*> worlds;
    for (auto& h : headsets) worlds.push_back(&h->world);
    return worlds;
  }
  void StepUntil(const std::function<bool()>& done, int frames = 500) { testsupport::StepUntil(Worlds(), done, frames); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) testsupport::StepAll(Worlds());
  }
  // Online play entered from the game-mode menu, as the "Multi(World)" button does.
  void EnterOnline(LobbyHeadset& h) {
    h.Run([&] { h.lobby().OnOpenGame(); });
  }
  static int Players(LobbyHeadset& h) {
    const engine::NetworkRoom* room = h.session().currentRoom();
    return room ? room->playerCount() : 0;
  }
};

TEST_F(Lobby, TheFirstMakesTheRoomTheSecondJoinsAndBothLoadTheOnlineRangeASecondAfterTheMasterSeesThem) {
  LobbyHeadset& alice = Join("Alice");
  EnterOnline(alice);
  StepUntil([&] { return Players(alice) == 1; });
  EXPECT_TRUE(alice.session().isMasterClient());
  StepUntil([&] { return alice.data().name_P1 == "Alice"; });
  EXPECT_TRUE(alice.data().isReceipt_P1);
  // The waiting line grows a dot about every twenty frames.
  std::string before = alice.lobby().text_Connect->text();
  EXPECT_EQ(before.rfind("Looking for Player", 0), 0u) << before;
  Step(45);
  EXPECT_GT(alice.lobby().text_Connect->text().size(), before.size());

  LobbyHeadset& bob = Join("Bob");
  EnterOnline(bob);
  StepUntil([&] { return alice.manager().isConnectComplete; });
  int framesToRange = 0;
  while (!(alice.scene() == "PlayGameMul" && bob.scene() == "PlayGameMul") && framesToRange < 200) {
    Step(1);
    ++framesToRange;
  }
  EXPECT_NEAR(framesToRange * 0.02f, 1.0f, 0.1f) << "both load the range about 1 s after the master sees the second";
  for (LobbyHeadset* h : {&alice, &bob}) {
    SCOPED_TRACE(h->world.name());
    EXPECT_EQ(h->data().name_P1, "Alice");
    EXPECT_EQ(h->data().name_P2, "Bob");
    EXPECT_EQ(h->data().ui_State, GameDataCtrl::UI_State::Depth3);
    EXPECT_TRUE(h->session().inRoom()) << "the room stays open across the scene change";
  }
  EXPECT_TRUE(alice.data().isMaster);
  EXPECT_FALSE(bob.data().isMaster);
  Step(3);
  EXPECT_FALSE(alice.session().currentRoom()->isVisible());

  // A third headset finds no way into the full, hidden room: it makes one of its own.
  LobbyHeadset& carol = Join("Carol");
  EnterOnline(carol);
  StepUntil([&] { return Players(carol) == 1; });
  EXPECT_TRUE(carol.session().isMasterClient());
  EXPECT_NE(carol.session().currentRoom()->name, alice.session().currentRoom()->name);
  EXPECT_EQ(Players(alice), 2);
}

// With the region page opened and a region other than the best one applied, the world and the
// friend choices stay offline.
TEST_F(Lobby, ARegionOtherThanTheBestOneKeepsTheWorldAndFriendChoicesOffline) {
  LobbyHeadset& alice = Join("Alice");
  EnterOnline(alice);
  StepUntil([&] { return alice.session().isConnected(); });
  alice.Run([&] {
    alice.lobby().ClickAnimButton("ServerOpen");
    alice.lobby().ClickServerSelectButton(2);
    alice.lobby().ClickAnimButton("ServerApply");
  });
  Step(10);
  EXPECT_FALSE(alice.session().isConnected());
  alice.Run([&] {
    alice.lobby().ClickAnimButton("MultiSelect");
    for (int d : {1, 2, 3, 4}) alice.lobby().ClickNumButton(d);
    alice.lobby().ClickAnimButton("FriendMultiSelect");
  });
  Step(10);
  EXPECT_FALSE(alice.session().isConnected());
  EXPECT_EQ(alice.manager().roomName, "1234") << "the code is kept for when the way is open";

  alice.Run([&] {
    alice.lobby().ClickServerSelectButton(LobbyMainUIManager::kBestRegionButton);
    alice.lobby().ClickAnimButton("ServerApply");
  });
  StepUntil([&] { return Players(alice) == 1; });
}

TEST_F(Lobby, PuttingTheHeadsetDownInTheMultiplayerMenuLeavesAndDisconnectsForGood) {
  LobbyHeadset& alice = Join("Alice");
  EnterOnline(alice);
  StepUntil([&] { return Players(alice) == 1; });
  alice.world.SetApplicationPaused(true);
  Step(5);
  EXPECT_FALSE(alice.session().isConnected());
  alice.world.SetApplicationPaused(false);
  Step(50);
  EXPECT_FALSE(alice.session().isConnected()) << "resuming reconnects nothing";
}

TEST_F(Lobby, LeavingAloneShowsOfflineOnBothLabelsAndForgetsBothNames) {
  LobbyHeadset& alice = Join("Alice");
  EnterOnline(alice);
  StepUntil([&] { return alice.data().name_P1 == "Alice"; });
  alice.Run([&] { alice.lobby().ClickAnimButton("ReturnMulti"); });
  Step(5);
  EXPECT_FALSE(alice.session().isConnected());
  EXPECT_EQ(alice.manager().name_P1->text(), "비접속");
  EXPECT_EQ(alice.manager().name_P2->text(), "비접속");
  EXPECT_EQ(alice.data().name_P1, "");
  EXPECT_EQ(alice.data().name_P2, "");
  EXPECT_EQ(alice.lobby().text_Nickname[0]->text(), "Player1");
  EXPECT_FALSE(alice.data().isMaster);
  EXPECT_EQ(alice.data().ui_State, GameDataCtrl::UI_State::Depth1);
}

// Back in the lobby from a match, a client still connected is taken offline at once.
TEST_F(Lobby, TheLobbyStartingAgainDisconnectsAClientStillConnected) {
  LobbyHeadset& alice = Join("Alice");
  EnterOnline(alice);
  StepUntil([&] { return Players(alice) == 1; });
  alice.world.scenes().LoadScene("Lobby");
  Step(2);
  EXPECT_FALSE(alice.session().isConnected());
  EXPECT_EQ(alice.manager().roomType, NetworkRoomManager::RoomType::WORLD);
  EXPECT_FALSE(alice.manager().isRegion);
}

}  // namespace
}  // namespace game

/*
 * Takes up to three headsets on one loopback room service through matchmaking, hidden and full
 * rooms, leaving, disconnecting and a refused application id. The service's answers come in while
 * the worlds are stepped, so a test makes a request, steps all the worlds together until a state
 * or a recorded event shows the answer, and then compares the events in order.
 */
#include "engine/net/NetworkSession.h"

#include <gtest/gtest.h>

#include "engine/net/LoopbackService.h"
#include "tests/engine/net/Headset.h"

namespace engine::test {
namespace {

using testsupport::StepUntil;
using Events = std::vector<std::string>;

// The way the lobby meets: connect, join the lobby, try a random room, create one when none waits.
class Matchmaker final : public Component, public NetworkCallbacks {
 public:
  // Each callback here makes the next request, so once the connection is started the chain runs by
  // itself: lobby, random room and, if that fails, a new room.
  void OnConnectedToMaster() override { world().Service<NetworkSession>().JoinLobby("com.Corvane.Test"); }
  void OnJoinedLobby() override { world().Service<NetworkSession>().JoinRandomRoom(); }
  // The code is not looked at: whatever the reason for the failure, a room is created.
  void OnJoinRandomFailed(short, const std::string&) override {
    room::RoomOptions options;
    // Two places let the second headset fill the room, which is what sends the third one off to
    // create its own.
    options.maxPlayers = 2;
    options.cleanupCacheOnLeave = false;
    world().Service<NetworkSession>().CreateRoom("", options);
  }
};

struct Sessions : ::testing::Test {
  // Declared before the headsets because members are initialised in order and each headset's
  // constructor uses the service.
  std::shared_ptr<LoopbackService> service = testsupport::MakeLoopback();
  Headset first{service, "Kim"}, second{service, "Lee"}, third{service, "Park"};
  std::vector<World*> worlds{&first.world, &second.world, &third.world};

  void Matchmake(Headset& h) {
    // Added before connecting, so that the matchmaker is there for the first callback, which
    // starts its chain.
    h.Run([&] { h.world.Find("Manager")->AddComponent<Matchmaker>(); });
    h.session.ConnectUsingSettings();
    StepUntil(worlds, [&] { return h.session.inRoom(); });
  }
};

TEST_F(Sessions, TheFirstPlayerCreatesTheRoomAndTheSecondFindsItAtRandom) {
  Matchmake(first);
  // With no room waiting, the random join fails first; the creator then hears both CreatedRoom and
  // JoinedRoom.
  EXPECT_EQ(first.recorder->Take(), (Events{"ConnectedToMaster", "JoinedLobby", "JoinRandomFailed 32760", "CreatedRoom",
                                            "JoinedRoom"}));
  EXPECT_EQ(first.session.cloudRegion(), "kr");
  EXPECT_TRUE(first.session.isMasterClient());
  EXPECT_EQ(first.session.state(), ClientState::Joined);

  Matchmake(second);
  EXPECT_EQ(second.recorder->Take(), (Events{"ConnectedToMaster", "JoinedLobby", "JoinedRoom"}));
  // The second player's arrival reaches the first client by way of the service, so it is waited
  // for before the events are taken.
  StepUntil(worlds, [&] { return !first.recorder->events.empty(); });
  EXPECT_EQ(first.recorder->Take(), (Events{"PlayerEntered Lee"}));
  // Each client holds its own picture of the room, and the two must agree.
  for (Headset* h : {&first, &second}) {
    const NetworkRoom& room = *h->session.currentRoom();
    EXPECT_EQ(room.name, first.session.currentRoom()->name);
    EXPECT_EQ(room.playerCount(), 2);
    EXPECT_EQ(room.maxPlayers(), 2);
    EXPECT_EQ(room.masterActor, first.session.localActorNumber());
  }
  EXPECT_FALSE(second.session.isMasterClient());
  EXPECT_EQ(second.session.FindPlayer(first.session.localActorNumber())->nickName, "Kim");

  // A third headset finds no room: this one is full, and it makes its own.
  Matchmake(third);
  EXPECT_NE(third.session.currentRoom()->name, first.session.currentRoom()->name);
}

TEST_F(Sessions, AHiddenRoomIsNotFoundAndAFullOneNotEntered) {
  // Three places for two players: there is space left, so being hidden is what keeps the random
  // join out.
  testsupport::MeetInRoom({&first.world, &second.world}, service, "hidden", 3);
  first.session.SetRoomVisible(false);
  // Once the other member sees the change, the service has handled it, and the third headset can
  // ask.
  StepUntil(worlds, [&] { return !second.session.currentRoom()->isVisible(); });
  third.session.ConnectUsingSettings();
  StepUntil(worlds, [&] { return third.session.isConnectedAndReady(); });
  third.session.JoinRandomRoom();
  // The connection has already left an entry in the list, so the wait is for one that comes after
  // it.
  StepUntil(worlds, [&] { return !third.recorder->events.empty() && third.recorder->events.back() != "ConnectedToMaster"; });
  EXPECT_EQ(third.recorder->events.back(), "JoinRandomFailed 32760");

  // Lowering the limit to the two players present makes the room full without anyone joining.
  first.session.SetMaxPlayers(2);
  StepUntil(worlds, [&] { return second.session.currentRoom()->maxPlayers() == 2; });
  third.session.JoinRoom("hidden");
  StepUntil(worlds, [&] { return third.session.state() != ClientState::Joining; });
  EXPECT_FALSE(third.session.inRoom());
}

TEST_F(Sessions, WhenTheMasterLeavesTheOtherPlayerIsToldAndBecomesMaster) {
  testsupport::MeetInRoom({&first.world, &second.world}, service);
  second.recorder->Take();
  first.session.LeaveRoom(true);
  StepUntil(worlds, [&] { return second.recorder->events.size() >= 2 && !first.session.inRoom(); });
  // The departure is reported before the change of master. After MeetInRoom the players go by P1
  // and P2, not by the nicknames the fixture gave them.
  EXPECT_EQ(second.recorder->Take(), (Events{"PlayerLeft P1", "MasterSwitched P2"}));
  EXPECT_TRUE(second.session.isMasterClient());
  EXPECT_EQ(first.recorder->events.back(), "LeftRoom");
  // Leaving a room keeps the connection to the service.
  EXPECT_TRUE(first.session.isConnected());
}

TEST_F(Sessions, WhatIsFlushedBeforeADisconnectArrivesFirst) {
  testsupport::MeetInRoom({&first.world, &second.world}, service);
  second.recorder->Take();
  first.Run([&] {
    first.view->RPC("Hit", RpcTarget::Others, {int32_t{9}});
    // Sends the queued call out before the disconnect, with no step in between; the other side
    // must then hear the call before the departure.
    first.session.SendOutgoingCommands();
    first.session.Disconnect();
  });
  // The client's own side is finished at once, before any world is stepped.
  EXPECT_FALSE(first.session.isConnected());
  EXPECT_EQ(first.recorder->events.back(), "Disconnected");
  StepUntil(worlds, [&] { return second.recorder->events.size() >= 2; });
  EXPECT_EQ(second.recorder->Take(), (Events{"Hit 9", "PlayerLeft P1", "MasterSwitched P2"}));
}

TEST_F(Sessions, AWrongApplicationIdIsTurnedAwayAndTheClientHearsIt) {
  first.session.settings.appId = "not-this-game";
  first.session.ConnectUsingSettings();
  StepUntil(worlds, [&] { return !first.session.isConnected(); });
  // No ConnectedToMaster comes before it. The recorder drops the reason passed to OnDisconnected,
  // so the test reads it from lastRefusal().
  EXPECT_EQ(first.recorder->Take(), (Events{"Disconnected"}));
  EXPECT_NE(first.session.lastRefusal().find("application id"), std::string::npos);
}

}  // namespace
}  // namespace engine::test

/*
 * Starts the room server program as child processes and lets clients inside the test process talk
 * to them over UDP on the loopback address. The tests move a client's world on only through
 * RunUntil, so a request such as Connect or CreateRoom is followed by a wait for the state it
 * leads to before the next one is made. What the server did is read from its log and its exit
 * code.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/NetworkSession.h"
#include "tests/engine/net/NetFixtures.h"
#include "tests/support/ChildProcess.h"

namespace room::test {
namespace {

constexpr const char* kAppId = "archery-integration-app";

// Port 0 lets the system pick a free port, so several servers can run side by side; address() then
// tells which one a client must use.
testsupport::ServerProcess RoomServer(std::vector<std::string> args) {
  args.insert(args.begin(), {"--listen", "127.0.0.1:0"});
  return testsupport::ServerProcess(ROOM_SERVER_BIN, std::move(args));
}

// A headset of the test process, speaking UDP to the program as the game does.
struct Client {
  // The session is a reference to a service of the world, so the world must stay declared before
  // it.
  engine::World world;
  engine::NetworkSession& session;
  engine::test::Recorder* recorder = nullptr;
  explicit Client(const std::string& address, const std::string& nickname)
      : world(nickname), session(world.Service<engine::NetworkSession>()) {
    engine::World::Scope scope(world);
    session.settings.address = address;
    session.settings.appId = kAppId;
    session.SetNickName(nickname);
    engine::GameObject& manager = world.CreateObject("Manager");
    // Every client gives its view the same ID, which is how a call sent from one client's Manager
    // finds the recorder on the other's.
    manager.AddComponent<engine::NetworkView>().viewID = 5;
    recorder = &manager.AddComponent<engine::test::Recorder>();
  }
};

// Steps the clients in real time until `done`, for at most ten seconds.
bool RunUntil(const std::vector<Client*>& clients, const std::function<bool()>& done) {
  // The condition is tested before the first step and before the deadline, so one that already
  // holds returns true at once. The deadline follows the real clock, not the 5 ms of world time
  // each pass adds. Clients left out of the list stand still, so list each one that has to send or
  // answer.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (Client* c : clients) c->world.Step(0.005f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void CreateRoom(Client& c, int maxPlayers) {
  RoomOptions options;
  options.maxPlayers = maxPlayers;
  c.session.CreateRoom("", options);
}

TEST(RoomServerProgram, TwoClientsMeetOverUdpAndTheProgramLogsAndStopsCleanly) {
  testsupport::ServerProcess server = RoomServer({"--app-id", kAppId});
  Client kim(server.address(), "Kim"), lee(server.address(), "Lee");
  std::vector<Client*> both{&kim, &lee};
  kim.session.Connect();
  ASSERT_TRUE(RunUntil(both, [&] { return kim.session.isConnectedAndReady(); }));
  EXPECT_EQ(kim.session.cloudRegion(), "kr");
  CreateRoom(kim, 2);
  ASSERT_TRUE(RunUntil(both, [&] { return kim.session.inRoom(); }));
  lee.session.Connect();
  ASSERT_TRUE(RunUntil(both, [&] { return lee.session.isConnectedAndReady(); }));
  // Joining at random needs a room with a free place: Kim's is known to exist from the wait above,
  // and its limit of 2 leaves one.
  lee.session.JoinRandomRoom();
  // Both sides are awaited, because Lee being in the room does not yet mean that Kim has heard of
  // it.
  ASSERT_TRUE(RunUntil(both, [&] { return lee.session.inRoom() && kim.session.currentRoom()->playerCount() == 2; }));

  kim.world.Find("Manager")->GetComponent<engine::NetworkView>()->RPC("Name", engine::RpcTarget::AllBuffered,
                                                                     {std::string("Kim"), true});
  // The recorder writes the call's name and then its arguments, with true as 1.
  ASSERT_TRUE(RunUntil(both, [&] { return !lee.recorder->events.empty() && lee.recorder->events.back() == "Name Kim 1"; }));

  lee.session.LeaveRoom(true);
  // Waiting until Kim sees the room shrink makes sure the server has handled the leave before it
  // is stopped and its log is searched for it.
  ASSERT_TRUE(RunUntil(both, [&] { return kim.session.currentRoom()->playerCount() == 1; }));
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  std::string log = server.log();
  for (const char* line : {"connected as \"Kim\"", "created room", "joined room", "left room", "stopping on signal"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  ASSERT_TRUE(RunUntil(both, [&] { return !kim.session.isConnected(); })) << "the stop tells every client";
}

TEST(RoomServerProgram, RefusesAWrongApplicationIdWithALogLine) {
  testsupport::ServerProcess server = RoomServer({"--app-id", kAppId});
  Client stranger(server.address(), "X");
  // Replaces the ID set by the constructor, which has to happen before Connect.
  stranger.session.settings.appId = "another-game";
  stranger.session.Connect();
  ASSERT_TRUE(RunUntil({&stranger}, [&] { return !stranger.session.isConnected(); }));
  EXPECT_NE(server.log().find("refused Hello: unknown application id"), std::string::npos);
  EXPECT_EQ(server.Stop(SIGINT), 0);
}

TEST(RoomServerProgram, TwoRoomsMadeThroughOneNameServerLandOnTwoProcesses) {
  testsupport::ServerProcess first = RoomServer({"--app-id", kAppId});
  testsupport::ServerProcess second = RoomServer({"--app-id", kAppId});
  // Started last, because the addresses it is given are known only once the two room servers are
  // running.
  testsupport::ServerProcess names =
      RoomServer({"--app-id", kAppId, "--room-server", first.address(), "--room-server", second.address()});
  Client a(names.address(), "A"), b(names.address(), "B");
  std::vector<Client*> both{&a, &b};
  a.session.Connect();
  ASSERT_TRUE(RunUntil(both, [&] { return a.session.isConnectedAndReady(); }));
  CreateRoom(a, 1);  // full at once: nobody waits in it
  ASSERT_TRUE(RunUntil(both, [&] { return a.session.inRoom(); }));
  // The name server polls twice a second; give it time to learn of the new room.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  b.session.Connect();
  ASSERT_TRUE(RunUntil(both, [&] { return b.session.isConnectedAndReady(); }));
  CreateRoom(b, 1);
  ASSERT_TRUE(RunUntil(both, [&] { return b.session.inRoom(); }));
  EXPECT_NE(first.log().find("created room"), std::string::npos);
  // Which server gets which room is left open; with two rooms made, both logs can hold the line
  // only if the rooms were spread.
  EXPECT_NE(second.log().find("created room"), std::string::npos);
  EXPECT_EQ(names.log().find("created room"), std::string::npos) << "the name server holds no rooms itself";
}

TEST(RoomServerProgram, HasHelpAndRefusesBadOptions) {
  EXPECT_EQ(testsupport::RunProcess({ROOM_SERVER_BIN, "--help"}).exitCode, 0);
  // For bad options just a failing exit is required, not a particular code.
  EXPECT_NE(testsupport::RunProcess({ROOM_SERVER_BIN, "--listen", "nonsense"}).exitCode, 0);
  EXPECT_NE(testsupport::RunProcess({ROOM_SERVER_BIN, "--max-rooms", "0"}).exitCode, 0);
  EXPECT_NE(testsupport::RunProcess({ROOM_SERVER_BIN, "--room-server", "nowhere"}).exitCode, 0);
}

}  // namespace
}  // namespace room::test

// Two archery processes with their own data folders meet through archery-room-server on loopback
// and both enter the online range, from the lobby's menu and from the lobby that carries the
// self-contained session service.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

struct Meeting {
  const char* scene;
  const char* expectedPlayer1;
  const char* expectedPlayer2;
};

struct Arrival {
  int exitCode = -1;
  std::string player1, player2;
  std::string out;
};

Arrival Parse(const testsupport::ProcessResult& result) {
  Arrival arrival{result.exitCode, {}, {}, result.out};
  static const std::regex line(R"re(online-join: PlayGameMul player1="([^"]*)" player2="([^"]*)")re");
  std::smatch m;
  if (std::regex_search(result.out, m, line)) {
    arrival.player1 = m[1];
    arrival.player2 = m[2];
  }
  return arrival;
}

class OnlineJoin : public ::testing::TestWithParam<Meeting> {};

TEST_P(OnlineJoin, TwoProcessesMeetThroughTheRoomServerAndBothReachTheOnlineRangeAgreeingOnTheNames) {
  testsupport::ServerProcess server(ROOM_SERVER_BIN, {"--listen", "127.0.0.1:0"});
  testsupport::TempFolder first, second;
  auto headset = [&](const testsupport::TempFolder& data, const std::string& player) {
    return std::async(std::launch::async, [&, player] {
      // The record server is a closed loopback port: the lobby goes on without it.
      return Parse(testsupport::RunProcess({ARCHERY_PROGRAM, "--headless", "--mute", "--scene", GetParam().scene,
                                            "--online-join", "--data-dir", data.path().string(), "--set",
                                            "multiplayer.address=" + server.address(), "--set",
                                            "onlineGames.desktopPlayer=" + player, "--set",
                                            "recordServer.baseUrl=http://127.0.0.1:1"},
                                           std::chrono::seconds(90)));
    });
  };
  auto alice = headset(first, "Alice");
  // The first makes the room; the second, a moment later, finds it.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  auto bob = headset(second, "Bob");
  for (const Arrival& a : {alice.get(), bob.get()}) {
    EXPECT_EQ(a.exitCode, 0) << a.out;
    EXPECT_EQ(a.player1, GetParam().expectedPlayer1) << a.out;
    EXPECT_EQ(a.player2, GetParam().expectedPlayer2) << a.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Lobbies, OnlineJoin,
                         ::testing::Values(Meeting{"Lobby", "Alice", "Bob"},
                                           Meeting{"LobbyService", "Player1", "Player2"}),
                         [](const ::testing::TestParamInfo<Meeting>& p) { return std::string(p.param.scene); });

}  // namespace

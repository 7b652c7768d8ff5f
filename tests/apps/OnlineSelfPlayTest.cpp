// Two archery processes with their own data folders and players play one whole online match by
// themselves through archery-room-server on loopback, and the match's records reach the record
// server.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/game/persistence/RecordServerProcess.h"
#include "tests/servers/record/CurlForm.h"
#include "tests/support/TempFolder.h"

namespace {

struct Headset {
  testsupport::TempFolder data;
  testsupport::ProcessResult run;
  nlohmann::json sheet;
};

std::string Mirrored(const std::string& result) {
  return result == "win" ? "lose" : result == "lose" ? "win" : result;
}

// A player's record as the record server keeps it: name, wins, losses, forced quits.
std::string RecordOf(const game::testing::RecordServerProcess& server, const std::string& name) {
  return record::test::CurlForm(server.baseUrl() + "/LeaderBoard/RecordRead.php", {{"Game", "Archery"}, {"Name", name}})
      .body;
}

TEST(OnlineSelfPlay, TwoGamesPlayAWholeMatchThroughTheRoomServerAgreeOnItAndRecordItsResult) {
  testsupport::ServerProcess rooms(ROOM_SERVER_BIN, {"--listen", "127.0.0.1:0"});
  game::testing::RecordServerProcess records;
  Headset alice, bob;
  // Eight times real time: the match's waits are game seconds, so a five-minute match takes well
  // under a minute, and both games keep the same beat.
  auto play = [&](Headset& h, const std::string& player, uint64_t seed) {
    return std::async(std::launch::async, [&, player, seed] {
      h.run = testsupport::RunProcess(
          {ARCHERY_PROGRAM, "--headless", "--mute", "--autoplay", "--online", "--speed", "8", "--seed",
           std::to_string(seed), "--data-dir", h.data.path().string(), "--sheet", (h.data.path() / "sheet.json").string(),
           "--set", "multiplayer.address=" + rooms.address(), "--set", "onlineGames.desktopPlayer=" + player, "--set",
           "recordServer.baseUrl=" + records.baseUrl()},
          std::chrono::seconds(240));
    });
  };
  auto first = play(alice, "Alice", 11);
  // The first makes the room; the second, a moment later, finds it.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  auto second = play(bob, "Bob", 12);
  first.get();
  second.get();

  for (Headset* h : {&alice, &bob}) {
    ASSERT_EQ(h->run.exitCode, 0) << h->run.out;
    h->sheet = nlohmann::json::parse(testsupport::FileText(h->data.path() / "sheet.json"));
  }
  const nlohmann::json &a = alice.sheet, &b = bob.sheet;
  EXPECT_EQ(a["player1"], "Alice");
  EXPECT_EQ(a["player2"], "Bob");
  EXPECT_EQ(b["player1"], "Alice");
  EXPECT_EQ(b["player2"], "Bob");
  EXPECT_EQ(a["me"], 1);
  EXPECT_EQ(b["me"], 2);
  EXPECT_EQ(a["sets"], b["sets"]) << alice.run.out << bob.run.out;
  EXPECT_EQ(a["shootOff"], b["shootOff"]);
  const std::string result = a["result"];
  EXPECT_EQ(b["result"], Mirrored(result)) << alice.run.out << bob.run.out;
  ASSERT_TRUE(result == "win" || result == "lose" || result == "draw") << result;

  // Each game uploads its own player's result; a draw records nothing.
  const std::string bar = "\xE2\x96\x92";
  const auto line = [&](const char* name, int wins, int losses) {
    return name + bar + std::to_string(wins) + bar + std::to_string(losses) + bar + "0";
  };
  EXPECT_EQ(RecordOf(records, "Alice"), line("Alice", result == "win", result == "lose"));
  EXPECT_EQ(RecordOf(records, "Bob"), line("Bob", result == "lose", result == "win"));
}

// Nobody comes: after 60 s of play (three seconds at twenty times real time) the game gives up,
// says why and prints the sheet of a match that never began.
TEST(OnlineSelfPlay, AloneTheGameGivesUpAfterAMinuteOfPlayWithTheReason) {
  testsupport::ServerProcess rooms(ROOM_SERVER_BIN, {"--listen", "127.0.0.1:0"});
  testsupport::TempFolder data;
  const std::string log = (data.path() / "err.txt").string();
  const auto started = std::chrono::steady_clock::now();
  const testsupport::ProcessResult run = testsupport::RunProcess(
      {"/bin/sh", "-c",
       std::string("exec \"$0\" \"$@\" 2>") + log, ARCHERY_PROGRAM, "--headless", "--mute", "--autoplay", "--online",
       "--speed", "20", "--data-dir", data.path().string(), "--set", "multiplayer.address=" + rooms.address(), "--set",
       "recordServer.baseUrl=http://127.0.0.1:1"},
      std::chrono::seconds(60));
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  EXPECT_NE(testsupport::FileText(log).find("archery: --online: \"PlayGameMul\" was not reached within 60 s of play "
                                            "(no second player came)"),
            std::string::npos)
      << testsupport::FileText(log);
  EXPECT_NE(run.out.find("Result: unfinished"), std::string::npos) << run.out;
}

}  // namespace

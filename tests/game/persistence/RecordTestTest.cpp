/*
 * Tests the record client: its single instance, uploads of wins and losses, downloads of a
 * player's record, and what is kept when a request fails. Requests are coroutines, which the
 * helpers start on the client and step until the callback answers or, for the forms without one,
 * until nothing is in flight. Replies come from a real record server, or from a canned one where a
 * test needs to dictate the text. The client holds the last record received as three texts, which
 * Fields() joins for comparison.
 */
#include "game/persistence/RecordTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/BuildConfig.h"
#include "engine/web/WebRequests.h"
#include "tests/game/persistence/CannedReplyServer.h"
#include "tests/game/persistence/RecordServerProcess.h"
#include "tests/game/persistence/Headset.h"

namespace game {
namespace {

const std::string sep = "\xE2\x96\x92";  // ▒

// Starts one request on the record client and steps until its callback has answered.
struct RecordClient : testing::Headset {
  using Headset::Headset;
  // The Headset base is built first, so its world is in scope when Instance() looks for the client
  // there.
  RecordTest& record = RecordTest::Instance();

  // Takes a function that makes the routine, because the callback has to exist first. Without an
  // answer the result stays empty, which equals neither true nor false, so a caller's comparison
  // fails either way.
  std::optional<bool> Run(const std::function<engine::Routine(std::function<void(bool)>)>& request) {
    std::optional<bool> outcome;
    record.StartCoroutine(request([&](bool ok) { outcome = ok; }));
    EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); }));
    return outcome;
  }
  std::optional<bool> Upload(const std::string& name, const std::string& info) {
    return Run([&](auto done) { return record.Upload(name, info, done); });
  }
  std::optional<bool> Download(const std::string& name) {
    return Run([&](auto done) { return record.Download(name, done); });
  }
  // StepUntil checks its condition before the first frame, so this relies on the request being in
  // flight as soon as StartCoroutine returns.
  void RunToEnd(engine::Routine routine) {
    record.StartCoroutine(std::move(routine));
    EXPECT_TRUE(StepUntil([&] { return world.Service<engine::WebRequests>().inFlightCount() == 0; }));
  }
  // Reads wins/losses/forced quits; a client that has kept no record gives "//".
  std::string Fields() const { return record.GetWin() + "/" + record.GetLose() + "/" + record.GetDis(); }
};

TEST(RecordTestInstance, IsMadeOnceOnARecordObjectAndKeptAcrossSceneLoads) {
  testing::Headset headset;
  headset.world.scenes().Register("Lobby", [](engine::World& world, engine::Scene&) {
    world.CreateObject("SceneRecord").AddComponent<RecordTest>();
  });
  RecordTest& made = RecordTest::Instance();
  EXPECT_EQ(made.gameObject().name(), "Record");
  EXPECT_EQ(&RecordTest::Instance(), &made);

  headset.world.scenes().LoadScene("Lobby");
  // Two frames leave time for the scene to load and for its extra copy to remove itself.
  headset.world.Step(0.02f);
  headset.world.Step(0.02f);
  EXPECT_EQ(&RecordTest::Instance(), &made);
  EXPECT_EQ(headset.world.Find("SceneRecord"), nullptr) << "a later copy removes its own object";
}

TEST(RecordTestServer, UploadsAndDownloadsKeepTheLastRecordReceivedWhoeverItBelongsTo) {
  testing::RecordServerProcess server;
  RecordClient client(server.baseUrl());
  // Three wins and two losses, which the server adds up and sends back with each upload.
  for (const char* info : {"win", "lose", "win", "win", "lose"}) ASSERT_EQ(client.Upload("AAA", info), true);
  EXPECT_EQ(client.Fields(), "3/2/0");
  ASSERT_EQ(client.Upload("BBB", "lose"), true);
  EXPECT_EQ(client.Fields(), "0/1/0");

  engine::LogCapture log;
  ASSERT_EQ(client.Download("AAA"), true);
  EXPECT_EQ(client.Fields(), "3/2/0");
  EXPECT_TRUE(log.Contains("닉네임 - AAA, 승리 - 3 회, 패배 - 2 회, 강제종료 - 0 회"));
}

TEST(RecordTestServer, TheFormsWithoutACallbackOnlyLogAndOnlyTheDownloadKeepsTheRecord) {
  testing::RecordServerProcess server;
  RecordClient client(server.baseUrl());
  engine::LogCapture log;
  client.RunToEnd(client.record.Upload("AAA", "win"));
  EXPECT_TRUE(log.Contains("Form upload complete!"));
  EXPECT_TRUE(log.Contains("닉네임 - AAA, 승리 - 1 회, 패배 - 0 회, 강제종료 - 0 회"));
  // The upload's reply was logged but not kept, so the three texts are still empty.
  EXPECT_EQ(client.Fields(), "//");

  client.RunToEnd(client.record.Download("AAA"));
  EXPECT_TRUE(log.Contains("Form download complete!"));
  EXPECT_EQ(client.Fields(), "1/0/0");
}

TEST(RecordTestServer, AForcedQuitCountIsKeptAsText) {
  // Name, wins, losses and forced quits, in the order the client splits them.
  testing::CannedReplyServer server("AAA" + sep + "3" + sep + "2" + sep + "1");
  RecordClient client(server.baseUrl());
  ASSERT_EQ(client.Download("AAA"), true);
  EXPECT_EQ(client.Fields(), "3/2/1");
}

TEST(RecordTestServer, AFailedRequestCallsBackFalseAndKeepsTheLastRecord) {
  testing::RecordServerProcess server;
  // Two fields where a record has four.
  testing::CannedReplyServer shortReply("AAA" + sep + "3");
  struct Case {
    const char* what;
    std::string url;
    const char* name;
  };
  const Case cases[] = {
      {"an HTTP error status", server.baseUrl(), ""},  // the server refuses an empty name
      {"a refused connection", "http://127.0.0.1:1", "AAA"},
      {"a record short of its fields", shortReply.baseUrl(), "AAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The server lives through all cases, so AAA's wins grow to 1, 2 and 3; `before` is therefore
    // read anew in each case.
    RecordClient client(server.baseUrl());
    ASSERT_EQ(client.Upload("AAA", "win"), true);
    const std::string before = client.Fields();
    // Changed on a client already in use, so the address has to be read from the settings for each
    // request.
    client.world.Service<engine::BuildConfig>().settings.recordServerUrl = c.url;
    // Starts after the good upload, so the two lines counted below belong to the failed upload and
    // the failed download.
    engine::LogCapture log;
    EXPECT_EQ(client.Upload(c.name, "win"), false);
    EXPECT_EQ(client.Download(c.name), false);
    EXPECT_EQ(client.Fields(), before);
    EXPECT_EQ(log.lines().size(), 2u) << "each failure is logged once";
  }
}

TEST(RecordTestServer, TheBuildsWriteKeyGoesWithTheRequests) {
  testing::RecordServerProcess server({"ARCHERY_RECORD_WRITE_KEY=s3cret"});
  RecordClient client(server.baseUrl());
  EXPECT_EQ(client.Upload("AAA", "win"), false) << "without the key the server refuses the write";
  client.world.Service<engine::BuildConfig>().settings.recordServerWriteKey = "s3cret";
  EXPECT_EQ(client.Upload("AAA", "win"), true);
  // One win, not two: the refused upload was not counted.
  EXPECT_EQ(client.Fields(), "1/0/0");
}

}  // namespace
}  // namespace game

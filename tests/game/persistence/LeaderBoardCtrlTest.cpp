/*
 * Drives the leaderboard panel's component frame by frame and checks its labels, covers and flags.
 * Each test builds a Board, which lays out the panel, adds the component and steps one frame;
 * score and login calls then start requests that finish while StepUntil steps the world. Several
 * tests talk to a real record server, whose request log tells how many submissions went out, while
 * others point at port 1 or hand a reply straight to SetTextUI. A reply starts with the player's
 * own entry, which belongs in row 0, and the ranking follows in the rows below.
 */
#include "game/persistence/LeaderBoardCtrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/AccountService.h"
#include "engine/platform/Device.h"
#include "engine/web/WebRequests.h"
#include "game/persistence/RecordTest.h"
#include "tests/game/persistence/RecordServerProcess.h"
#include "tests/game/persistence/Headset.h"

namespace game {
namespace {

// `sep` splits the fields of one entry and `entry` splits the entries of a list, so two players
// arrive as name▒score▒rank▦name▒score▒rank.
const std::string sep = "\xE2\x96\x92";    // ▒
const std::string entry = "\xE2\x96\xA6";  // ▦
constexpr const char* kUpdateScore = "/LeaderBoard/UpdateScore.php";

std::string Entry(const std::string& name, const std::string& score, const std::string& rank) {
  return name + sep + score + sep + rank;
}

// The panel as the scene lays it out: 16 children under the panel root, the labels where the
// component looks for them.
struct Board : testing::Headset {
  // Members initialise in declaration order: Build() runs for the reference at the end and uses
  // `object`, so `object` must stay above it. The Headset base comes before them all and sets the
  // server address before the component exists.
  engine::GameObject& object = world.CreateObject("LeaderBoard");
  engine::Animator& animator = object.AddComponent<engine::Animator>();
  LeaderBoardCtrl& board;

  explicit Board(const std::string& url = "http://127.0.0.1:1") : Headset(url), board(Build()) {
    world.Step(0.02f);  // its scene starts
  }

  // Adds the component last, once the parts and labels exist, so it can find them however early it
  // looks.
  LeaderBoardCtrl& Build() {
    engine::GameObject& root = world.CreateObject("Panel", &object.transform());
    for (int i = 0; i < 16; ++i) {
      engine::GameObject& child = world.CreateObject("Part" + std::to_string(i), &root.transform());
      // Parts 1 to 11 get three labels each, part 14 gets one and the others none: 11 * 3 + 1 = 34
      // labels.
      const int labels = i >= 1 && i <= 11 ? 3 : i == 14 ? 1 : 0;
      for (int l = 0; l < labels; ++l)
        world.CreateObject("Label", &child.transform()).AddComponent<engine::Text>();
    }
    return object.AddComponent<LeaderBoardCtrl>();
  }

  void SetReachable(bool reachable) {
    world.Service<engine::Device>().SetInternetReachability(
        reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork : engine::NetworkReachability::NotReachable);
  }
  engine::AccountService& account() { return world.Service<engine::AccountService>(); }
  // Counts the requests of the whole world, the test's own as well as the board's.
  bool Idle() { return world.Service<engine::WebRequests>().inFlightCount() == 0; }

  // Seeds a score past the panel but through the same script, so each call adds one to the number
  // ServerSaw checks. Waiting for the reply keeps the seeds in the order of the calls.
  void Submit(const std::string& name, int score) {
    engine::WebForm form;
    form.AddField("Game", "Test");
    form.AddField("Name", name);
    form.AddField("Score", std::to_string(score));
    auto request = RecordTest::PostToServer(world, kUpdateScore, form);
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& label : board.text_names) out.push_back(label->text());
    return out;
  }
  std::vector<std::string> Scores() const {
    std::vector<std::string> out;
    for (auto& label : board.text_scores) out.push_back(label->text());
    return out;
  }
  // Looks at the part's own flag, so a part can count as shown while the panel object itself is
  // inactive.
  bool Shown(const engine::Handle<engine::GameObject>& part) const { return part->activeSelf(); }
  // A fired trigger stays listed until ClearFiredTriggers(), so a test that waits for a second
  // list has to clear the first one's trigger.
  bool StartFired() const {
    const auto& fired = animator.firedTriggers();
    return std::find(fired.begin(), fired.end(), "OnStart") != fired.end();
  }
};

std::vector<std::string> Dashes(int count = LeaderBoardCtrl::kRows) { return std::vector<std::string>(count, "-"); }

// The count must match exactly, seeds included. A request still under way could be missed, so
// tests wait for Idle() before they trust the number.
bool ServerSaw(const testing::RecordServerProcess& server, int requests) { return server.Logged(kUpdateScore, requests); }

TEST(LeaderBoardCtrl, StartsHiddenWithDashesEverywhere) {
  Board b;
  EXPECT_TRUE(b.board.isInit);
  EXPECT_FALSE(b.object.activeSelf());
  EXPECT_EQ(b.Names(), Dashes());
  EXPECT_EQ(b.Scores(), Dashes());
  EXPECT_EQ(b.board.text_myRank->text(), "-");
  EXPECT_FALSE(b.Shown(b.board.loginUI));
  EXPECT_FALSE(b.Shown(b.board.disconnect_text));
  EXPECT_FALSE(b.Shown(b.board.myRankUI));
  EXPECT_TRUE(b.Shown(b.board.disconnectUI)) << "the cover is the scene's until a list arrives";
}

TEST(LeaderBoardCtrl, APlayerNotOnTheBoardSeesTheTopAndIsOfferedTheLoginOneAndAHalfSecondsLater) {
  testing::RecordServerProcess server;
  Board b(server.baseUrl());
  b.Submit("AAA", 950);
  b.Submit("BBB", 900);

  b.board.MyScoreUpdate(500);
  EXPECT_TRUE(b.object.activeSelf());
  // Row 1 is the first of the ranking; row 0 is kept for the player and stays a dash here.
  ASSERT_TRUE(b.StepUntil([&] { return b.board.text_names[1]->text() == "AAA"; }));
  std::vector<std::string> names = Dashes(), scores = Dashes();
  names[1] = "AAA", scores[1] = "950", names[2] = "BBB", scores[2] = "900";
  EXPECT_EQ(b.Names(), names);
  EXPECT_EQ(b.Scores(), scores);
  EXPECT_EQ(b.board.text_myRank->text(), "-");
  EXPECT_FALSE(b.Shown(b.board.myRankUI));
  EXPECT_FALSE(b.Shown(b.board.disconnectUI));
  EXPECT_TRUE(b.StartFired());
  EXPECT_FALSE(b.board.isUpload);

  // 74 frames of 0.02 s make 1.48 s, just short of the delay; the next frame reaches 1.5 s.
  b.StepSeconds(1.48f);
  EXPECT_FALSE(b.Shown(b.board.loginUI));
  b.StepSeconds(0.02f);
  EXPECT_TRUE(b.Shown(b.board.loginUI));

  // The first frame shown with the internet up submits once more: two seeds and two submissions.
  ASSERT_TRUE(b.StepUntil([&] { return b.Idle(); }));
  EXPECT_TRUE(ServerSaw(server, 4));
}

TEST(LeaderBoardCtrl, OnceTheOwnRankIsShownFurtherScoresWaitForClose) {
  testing::RecordServerProcess server;
  Board b(server.baseUrl());
  // Four better scores put the later 870 in fifth place.
  for (auto [name, score] : {std::pair{"DDD", 990}, {"EEE", 980}, {"FFF", 970}, {"GGG", 960}}) b.Submit(name, score);
  b.account().SetRecord(R"({"ret_code":"0000","data":{"username":"CCC@example.com","avatar":""}})");

  b.board.MyScoreUpdate(870);
  ASSERT_TRUE(b.StepUntil([&] { return b.board.text_names[1]->text() == "DDD"; }));
  b.board.Click_Login();
  EXPECT_FALSE(b.Shown(b.board.loginUI));
  EXPECT_EQ(b.account().loginCount(), 1);

  b.board.LoginUpdate();  // what the account's login result calls
  // `isUpload` turns true once the player's own entry is listed, and from then on it holds back
  // new scores. The row shows the part of the account's username before the @.
  ASSERT_TRUE(b.StepUntil([&] { return b.board.isUpload; }));
  EXPECT_TRUE(b.Shown(b.board.myRankUI));
  EXPECT_EQ(b.board.text_myRank->text(), "5");
  EXPECT_EQ(b.Names()[0], "CCC");
  EXPECT_EQ(b.Scores()[0], "870");

  b.board.MyScoreUpdate(999);
  EXPECT_EQ(b.board.score, 870);
  // Gives a request started by mistake time to show, either as still in flight or as a changed
  // score.
  b.StepSeconds(0.5f);
  EXPECT_TRUE(b.Idle()) << "nothing was submitted";
  EXPECT_EQ(b.Scores()[0], "870");

  b.board.Close();
  EXPECT_FALSE(b.object.activeSelf());
  EXPECT_FALSE(b.board.isUpload);
  EXPECT_TRUE(b.Shown(b.board.disconnectUI));
  EXPECT_TRUE(b.Shown(b.board.waitUI));
  EXPECT_FALSE(b.Shown(b.board.myRankUI));
  b.board.MyScoreUpdate(100);
  EXPECT_TRUE(b.object.activeSelf());
  // No frame is stepped in between, so the request has to start within MyScoreUpdate itself.
  EXPECT_FALSE(b.Idle()) << "the next score goes out";
}

// After a switch of accounts the score goes out under the new account's name, not the one whose
// record the platform held before the login.
TEST(LeaderBoardCtrl, TheLoginButtonForgetsThePreviousAccountsRecord) {
  testing::RecordServerProcess server;
  Board b(server.baseUrl());
  b.Submit("DDD", 990);
  b.account().SetRecord(R"({"ret_code":"0000","data":{"username":"OLD@example.com","avatar":""}})");
  b.account().RequestUserRecord();
  b.StepSeconds(0.1f);
  // Without a stored record there would be nothing to forget, and the test would pass without
  // proving anything.
  ASSERT_NE(b.account().StoredRecordText(), "");

  b.board.MyScoreUpdate(870);
  ASSERT_TRUE(b.StepUntil([&] { return b.board.text_names[1]->text() == "DDD"; }));
  b.board.Click_Login();
  // The new record is set after the click, so a text kept from before would put OLD in row 0.
  b.account().SetRecord(R"({"ret_code":"0000","data":{"username":"NEW@example.com","avatar":""}})");
  b.board.LoginUpdate();
  ASSERT_TRUE(b.StepUntil([&] { return b.board.isUpload; }));
  EXPECT_EQ(b.Names()[0], "NEW");
}

TEST(LeaderBoardCtrl, ListsAreReadUpToTheFirstEntryWithoutFieldsAndAtMostElevenRows) {
  // The own entry fills row 0 and P1 to P10 fill the other ten; P11 to P14 find no row.
  std::string fifteen = Entry("OWN", "10", "12");
  for (int i = 1; i < 15; ++i) fifteen += entry + Entry("P" + std::to_string(i), std::to_string(100 - i), std::to_string(i));
  std::vector<std::string> fifteenNames{"OWN"};
  for (int i = 1; i <= 10; ++i) fifteenNames.push_back("P" + std::to_string(i));
  std::vector<std::string> notOnBoard = Dashes();
  // An own entry of 0, 0, 0 means the player is not listed: row 0 keeps its dash and AAA still
  // goes to row 1.
  notOnBoard[1] = "AAA", notOnBoard[2] = "BBB";

  struct Case {
    const char* what;
    std::string reply;
    bool cover;
    bool listed;
    std::vector<std::string> names;
  };
  // An unusable own entry rejects the whole reply: the cover goes up, the start animation does not
  // fire and the labels keep their dashes. In the first case the trailing separator leaves an
  // empty last entry, which ends the reading after BBB.
  const Case cases[] = {
      {"not on the board, then an empty entry",
       Entry("0", "0", "0") + entry + Entry("AAA", "950", "1") + entry + Entry("BBB", "900", "2") + entry, false, true,
       notOnBoard},
      {"fifteen entries", fifteen, false, true, fifteenNames},
      {"an error page", "Not Found", true, false, Dashes()},
      {"an empty reply", "", true, false, Dashes()},
      {"an own entry without its rank", "AAA" + sep + "950", true, false, Dashes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    b.SetReachable(false);  // nothing of its own gets submitted meanwhile
    b.object.SetActive(true);
    // Starts the cover in the opposite state, so the check below passes only if SetTextUI changed
    // it.
    b.board.disconnectUI->SetActive(!c.cover);
    b.board.SetTextUI(c.reply);
    EXPECT_EQ(b.Shown(b.board.disconnectUI), c.cover);
    EXPECT_EQ(b.StartFired(), c.listed);
    EXPECT_EQ(b.Names(), c.names);
  }
}

TEST(LeaderBoardCtrl, LosingTheInternetShowsTheMessageAndItsReturnSubmitsAgain) {
  testing::RecordServerProcess server;
  Board b(server.baseUrl());
  b.board.MyScoreUpdate(500);
  ASSERT_TRUE(b.StepUntil([&] { return b.StartFired() && b.Idle(); }));
  // One submission comes from MyScoreUpdate and one from the first shown frame with the internet
  // up.
  ASSERT_TRUE(ServerSaw(server, 2));

  b.SetReachable(false);
  b.world.Step(0.02f);
  EXPECT_TRUE(b.Shown(b.board.disconnectUI));
  EXPECT_TRUE(b.Shown(b.board.disconnect_text));
  EXPECT_FALSE(b.Shown(b.board.waitUI));

  b.SetReachable(true);
  b.world.Step(0.02f);
  EXPECT_FALSE(b.Shown(b.board.disconnect_text));
  // The cover lifts when the new list arrives, so by then the third submission has been answered.
  ASSERT_TRUE(b.StepUntil([&] { return !b.Shown(b.board.disconnectUI) && b.Idle(); }));
  EXPECT_TRUE(ServerSaw(server, 3));
}

TEST(LeaderBoardCtrl, ALoginWithoutAnAccountRecordSubmitsAsNobodyOnceTheBudgetIsSpent) {
  testing::RecordServerProcess server;
  Board b(server.baseUrl());
  b.board.MyScoreUpdate(500);
  ASSERT_TRUE(b.StepUntil([&] { return b.StartFired() && b.Idle(); }));
  // The first list already fired OnStart; left in place, it would end the wait below at once.
  b.animator.ClearFiredTriggers();

  // The earlier submission may have asked for the record too, so the tries are counted from here.
  const int asked = b.account().requestCount();
  b.board.LoginUpdate();
  EXPECT_TRUE(b.Shown(b.board.waitUI));
  b.world.Step(0.25f);
  EXPECT_NEAR(b.board.waitUI->transform().localEulerAngles().z, 360 - 25, 0.01) << "-100 degrees a second";

  // A quarter second off the 2-second budget per try: eight tries, then the name "0", which the
  // server answers with the 0, 0, 0 own entry.
  ASSERT_TRUE(b.StepUntil([&] { return b.StartFired(); }, 3000, 0.25f));
  EXPECT_EQ(b.account().requestCount() - asked, 8);
  EXPECT_FALSE(b.board.isUpload);
  EXPECT_EQ(b.Names()[0], "-");
}

TEST(LeaderBoardCtrl, ATransportFailureIsLoggedBehindTheCover) {
  Board b("http://127.0.0.1:1");
  engine::LogCapture log;
  b.board.MyScoreUpdate(500);
  // Takes the cover away by hand, so seeing it again proves that the failure put it back.
  b.board.disconnectUI->SetActive(false);
  ASSERT_TRUE(b.StepUntil([&] { return log.Contains("Error While Sending: "); }));
  EXPECT_TRUE(b.Shown(b.board.disconnectUI));
  EXPECT_FALSE(b.StartFired());
}

}  // namespace
}  // namespace game

#include "engine/platform/OnlineGamesService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/PersistentData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// One run of the game on a data folder that outlives it, so a second run can read what the first left.
struct GameRun {
  World world;
  World::Scope scope{world};
  OnlineGamesService& service = world.Service<OnlineGamesService>();

  // The service has already been fetched when this body runs, so it has to take up the data folder
  // after it is made, not while it is being made.
  explicit GameRun(const std::filesystem::path& data) { world.Service<PersistentData>().SetOverride(data); }
  void Frame() { world.Step(0.02f); }
};

TEST(OnlineGamesService, ThePlayerScoresAndStepsOutlastTheRun) {
  testsupport::TempFolder data;
  {
    GameRun run(data.path());
    bool signedIn = false;
    run.service.SignIn([&](bool ok) { signedIn = ok; });
    EXPECT_FALSE(run.service.isSignedIn());  // the answer comes later
    run.Frame();
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(run.service.displayName(), "Player");
    // A null callback is allowed for callers that do not need the answer.
    run.service.ReportScore("board", 57, nullptr);
    run.service.ReportScore("board", 91, nullptr);
    // Steps add up across calls: 2 and 1 make the 3 that the next run reads.
    run.service.IncrementAchievement("ten", 2, nullptr);
    run.service.IncrementAchievement("ten", 1, nullptr);
    run.Frame();
  }
  // Only the file itself is left: the store writes beside it and renames.
  EXPECT_EQ(data.Names(), std::vector<std::string>{"OnlineGames.json"});
  GameRun next(data.path());
  // Signed in without calling SignIn, so the state comes from the file.
  EXPECT_TRUE(next.service.isSignedIn());
  EXPECT_EQ(next.service.displayName(), "Player");
  EXPECT_EQ(next.service.achievementSteps("ten"), 3);
  next.service.ShowLeaderboard();
  Transform& panel = next.service.panel()->transform();
  // Both scores are kept and the higher is listed first, although 57 was reported before 91.
  EXPECT_EQ(panel.Find("Value0")->gameObject().GetComponent<Text>()->text(), "91");
  EXPECT_EQ(panel.Find("Value1")->gameObject().GetComponent<Text>()->text(), "57");
}

TEST(OnlineGamesService, SignedOutNothingIsTakenAndAnEmptyDesktopPlayerCannotSignIn) {
  testsupport::TempFolder data;
  GameRun run(data.path());
  run.world.Service<BuildConfig>().settings.onlineGamesDesktopPlayer = "";
  std::vector<bool> answers;
  // The same callback serves all three calls, so the list also shows that each of them is answered
  // exactly once.
  auto answer = [&](bool ok) { answers.push_back(ok); };
  run.service.SignIn(answer);
  run.service.ReportScore("board", 5, answer);
  run.service.IncrementAchievement("ten", 1, answer);
  run.Frame();
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(run.service.isSignedIn());
  // A refused score or step is dropped, not held for a later sign-in.
  EXPECT_TRUE(run.service.reportedScores().empty());
  EXPECT_EQ(run.service.achievementSteps("ten"), 0);
}

// A damaged file is moved aside whole with a log line; the service starts signed out and its
// next change writes a fresh file without touching the one set aside.
TEST(OnlineGamesService, ADamagedFileIsKeptAsideAndTheGameGoesOn) {
  // The first is cut off and the second is an array. The third is well-formed JSON and still
  // counts as damaged, so its "signedIn": true must not be believed.
  for (const char* damage : {"{\"signedIn\": tru", "[1, 2, 3]", "{\"signedIn\": true}"}) {
    SCOPED_TRACE(damage);
    testsupport::TempFolder data;
    std::ofstream(data.path() / "OnlineGames.json") << damage;
    // Capturing begins before the run exists, so the error is caught whenever the file is first
    // read.
    LogCapture log;
    GameRun run(data.path());
    EXPECT_FALSE(run.service.isSignedIn());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "online-games file is damaged"));
    run.service.SignIn(nullptr);
    run.Frame();
    EXPECT_TRUE(run.service.isSignedIn());
    std::vector<std::string> names = data.Names();
    // Exactly two files: the fresh one and the one set aside, with nothing temporary left over.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "OnlineGames.json");
    EXPECT_TRUE(names[1].starts_with("OnlineGames.json.corrupt-"));
    EXPECT_EQ(testsupport::FileText(data.path() / names[1]), damage);
  }
}

TEST(OnlineGamesService, TheBoardAndTheListShowAsOnePanelThatItsButtonCloses) {
  testsupport::TempFolder data;
  GameRun run(data.path());
  // Maps the game's own name to the service's id. Steps are counted under "id-ten", but the panel
  // shows "tenRing".
  run.world.Service<BuildConfig>().settings.achievementIds = {{"tenRing", "id-ten"}};
  run.service.SetSignedIn(true);
  run.service.IncrementAchievement("id-ten", 4, nullptr);
  run.Frame();
  run.service.ShowLeaderboard();
  // Kept as a handle so that the check below can tell that this very panel has gone, not just that
  // another one is in front.
  Handle<GameObject> board = run.service.panel();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->name(), "LeaderboardPanel");
  run.service.ShowAchievements();
  // The replaced panel goes away in the course of a frame, so the handle is checked only after
  // one.
  run.Frame();
  EXPECT_FALSE(board) << "one panel at a time";
  GameObject* list = run.service.panel();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->name(), "AchievementsPanel");
  EXPECT_EQ(list->transform().Find("Name0")->gameObject().GetComponent<Text>()->text(), "tenRing");
  EXPECT_EQ(list->transform().Find("Value0")->gameObject().GetComponent<Text>()->text(), "4 steps");
  list->transform().Find("Close")->gameObject().GetComponent<Button>()->Click();
  run.Frame();
  EXPECT_EQ(run.service.panel(), nullptr);
  // The counts are of openings, so closing a panel or replacing it does not lower them.
  EXPECT_EQ(run.service.leaderboardShown(), 1);
  EXPECT_EQ(run.service.achievementsShown(), 1);
}

}  // namespace
}  // namespace engine

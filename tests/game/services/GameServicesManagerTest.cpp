/*
 * Drives GameServicesManager against an engine-provided online games service and reads the outcome
 * from the service's counters and the captured log. Sign-in, score and achievement answers come
 * back in later frames, so each test steps the world between a request and the check of its
 * answer. The achievement test uses both direct calls and CallByName, which reach the same methods
 * by their text names.
 */
#include "game/services/GameServicesManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/OnlineGamesService.h"
#include "tests/game/services/ServicesWorld.h"

namespace game {
namespace {

// The world comes from the base, which is built first, so both references can be filled by member
// initializers. The manager exists before any frame has run.
struct Services : testing::ServicesWorld {
  engine::OnlineGamesService& service = world.Service<engine::OnlineGamesService>();
  GameServicesManager& manager = world.CreateObject("GameServicesManager").AddComponent<GameServicesManager>();
};

// The scene's start signs in once; a second OnLogin while signed in starts nothing.
TEST(GameServicesManager, TheSceneStartSignsInOnceAndASignedInLoginDoesNothing) {
  Services t;
  engine::LogCapture log;
  EXPECT_TRUE(t.service.activated());
  t.Frame();
  EXPECT_EQ(t.service.signInsStarted(), 1);
  // The first frame starts the sign-in and this one brings its answer. OnLogin must come after it
  // to meet a player already signed in.
  t.Frame();
  EXPECT_TRUE(log.Contains("Success : Player"));
  t.manager.OnLogin();
  t.Frame();
  EXPECT_EQ(t.service.signInsStarted(), 1);
}

TEST(GameServicesManager, AFailedSignInLeavesThePlayerSignedOutAndTheNextLoginTriesAgain) {
  Services t;
  t.world.Service<engine::BuildConfig>().settings.onlineGamesDesktopPlayer = "";
  engine::LogCapture log;
  // A tenth of a second is five frames of 0.02 s, enough for the start and the failed answer.
  t.Seconds(0.1f);
  EXPECT_TRUE(log.Contains("Fall"));
  EXPECT_FALSE(t.manager.isSignedIn());
  t.manager.OnLogin();
  // One attempt from the scene's start plus this one. No frame runs in between, so OnLogin starts
  // its attempt inside the call.
  EXPECT_EQ(t.service.signInsStarted(), 2);
}

// The board opens in the same call; the report's answer comes a frame later.
TEST(GameServicesManager, ShowLeaderBoardReportsTheValueAndOpensTheBoardBeforeTheAnswer) {
  for (bool signedIn : {true, false}) {
    SCOPED_TRACE(signedIn);
    Services t;
    t.world.Service<engine::BuildConfig>().settings.leaderboardId = "board-1";
    t.manager.SetEnabled(false);  // no sign-in of its own at the scene's start
    t.service.SetSignedIn(signedIn);
    engine::LogCapture log;
    t.manager.OnShowLeaderBoard(57);
    EXPECT_EQ(t.service.leaderboardShown(), 1);
    ASSERT_NE(t.service.panel(), nullptr);
    EXPECT_TRUE(t.service.reportedScores().empty());
    t.Frame();
    using Reports = std::vector<std::pair<std::string, int64_t>>;
    EXPECT_EQ(t.service.reportedScores(), (signedIn ? Reports{{"board-1", 57}} : Reports{}));
    EXPECT_TRUE(log.Contains(signedIn ? "ReportLeaderBoard Success" : "ReportLeaderBoard Fall"));
  }
}

TEST(GameServicesManager, AchievementStepsAddUpAndTheListOpens) {
  Services t;
  t.Seconds(0.1f);
  engine::LogCapture log;
  t.manager.OnAddIncreaseAchievement("id-ten", 2);
  t.manager.CallByName("OnAddIncreaseAchievement", {std::string("id-ten"), 1});
  t.Frame();
  EXPECT_EQ(t.service.achievementSteps("id-ten"), 3);
  EXPECT_TRUE(log.Contains("AddAchievement Success"));
  t.manager.CallByName("OnShowAchievement");
  EXPECT_EQ(t.service.achievementsShown(), 1);
  t.manager.CallByName("OnLogOut");
  t.manager.OnAddIncreaseAchievement("id-ten", 1);
  t.Frame();
  // After the logout the step is refused, so the total stays at 2 + 1 = 3.
  EXPECT_EQ(t.service.achievementSteps("id-ten"), 3);
  EXPECT_TRUE(log.Contains("AddAchievement Fall"));
}

}  // namespace
}  // namespace game

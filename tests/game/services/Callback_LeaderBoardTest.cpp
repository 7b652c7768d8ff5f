/*
 * Checks what becomes of the messages an account SDK sends by method name to the
 * LeaderBoardCallback object: login and user details go into the account service's record, and
 * activity results are handed on to the SDK. Account creates the receiving object and Send plays
 * the SDK's part. AddLeaderBoard adds the web leaderboard for the test that follows a login
 * through to the board's own request.
 */
#include "game/services/Callback_LeaderBoard.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/AccountService.h"
#include "engine/ui/Graphic.h"
#include "game/persistence/LeaderBoardCtrl.h"
#include "tests/game/services/ServicesWorld.h"

namespace game {
namespace {

struct Account : testing::ServicesWorld {
  // Send finds the object by this name, so the two strings must stay the same.
  Account() { world.CreateObject("LeaderBoardCallback").AddComponent<Callback_LeaderBoard>(); }
  engine::AccountService& account() { return world.Service<engine::AccountService>(); }
  // The SDK calls by name on the object, as a platform plug-in does.
  void Send(const char* method, std::string text) { world.SendMessage("LeaderBoardCallback", method, {std::move(text)}); }

  // The web leaderboard's panel as its scene lays it out: 16 parts, labels where it reads them.
  void AddLeaderBoard() {
    engine::GameObject& object = world.CreateObject("LeaderBoard");
    object.AddComponent<engine::Animator>();
    engine::GameObject& panel = world.CreateObject("Panel", &object.transform());
    for (int i = 0; i < 16; ++i) {
      engine::GameObject& part = world.CreateObject("Part" + std::to_string(i), &panel.transform());
      // Parts 1 to 11 get three labels each, part 14 gets one and the others none: i = 11 gives 3,
      // i = 12 gives 0, and the panel holds 34 in all.
      const int labels = i >= 1 && i <= 11 ? 3 : i == 14 ? 1 : 0;
      for (int l = 0; l < labels; ++l) world.CreateObject("Label", &part.transform()).AddComponent<engine::Text>();
    }
    // Added after the animator and the panel, so that everything it may look up is already in
    // place.
    object.AddComponent<LeaderBoardCtrl>();
    Frame();
    object.SetActive(true);  // the player has opened it
    Frame();
  }
};

TEST(Callback_LeaderBoard, ALoginKeepsItsFlagAndMessageAsTextAndLetsTheBoardSubmit) {
  Account t;
  t.AddLeaderBoard();
  t.Send("LoginCallback", R"({"isSuccess": true, "msg": "signed in", "code": 0})");
  // The JSON boolean true is stored as the word "true", so later readers compare text and not a
  // bool.
  EXPECT_EQ(t.account().userRecord().isSuccess, "true");
  EXPECT_EQ(t.account().userRecord().msg, "signed in");
  // The request is not expected at once; these frames give the board time to notice the login.
  t.Seconds(0.6f);
  EXPECT_GT(t.account().requestCount(), 0) << "the board asks for the account's name to submit under";
}

// An absent or null key leaves what was stored; a message that is no JSON object changes nothing.
TEST(Callback_LeaderBoard, AbsentNullAndUnreadableLoginsLeaveTheRecord) {
  Account t;
  t.Send("LoginCallback", R"({"isSuccess": "false", "msg": "first"})");
  // One message covers both cases: isSuccess is null and msg is absent, so "false" and "first"
  // must both remain.
  t.Send("LoginCallback", R"({"isSuccess": null})");
  EXPECT_EQ(t.account().userRecord().isSuccess, "false");
  EXPECT_EQ(t.account().userRecord().msg, "first");
  // Capturing starts after the readable logins, so the lines checked below belong to the
  // unreadable one.
  engine::LogCapture log;
  t.Send("LoginCallback", "token=secret-value");
  EXPECT_EQ(t.account().userRecord().msg, "first");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a JSON object"));
  EXPECT_FALSE(log.Contains("secret-value")) << "what the SDK sent may hold a token";
}

TEST(Callback_LeaderBoard, UserInfoIsStoredAndAnActivityResultGoesToTheSdk) {
  Account t;
  t.Send("UserInfoCallback", R"({"username": "robin@example"})");
  t.Send("ActivityForResultCallback", "activity-result");
  // Unlike a login, the user info is not split into fields: the whole JSON text is kept as it
  // came.
  EXPECT_EQ(t.account().userRecord().userInfo, R"({"username": "robin@example"})");
  // The activity result is not JSON and must reach the SDK unchanged, exactly once.
  EXPECT_EQ(t.account().authCallbacks(), std::vector<std::string>{"activity-result"});
}

}  // namespace
}  // namespace game

/*
 * Drives the bridge that the factory builds, through the Bridge interface, and pins its fixed
 * answers. The fixture gives each test a fresh world with the bridge under a "Services" object.
 * Calls that take a callback are answered during a later world.Step, so a test makes its calls,
 * steps, and only then reads what its lambdas stored.
 */
#include "game/services/portal/DummyBridge.h"

#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/services/portal/BridgeFactory.h"

namespace game::OrvekMiravoGame {
namespace {

// Members are built in this order and each needs those above it: the scope takes the world, and
// the factory needs the transform of services.
struct Desktop : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  engine::GameObject& services = world.CreateObject("Services");
  Bridge& bridge = BridgeFactory::CreateBridge(&services.transform());
};

TEST_F(Desktop, TheFactoryMakesADummyNamedBridgeUnderTheParent) {
  EXPECT_NE(dynamic_cast<DummyBridge*>(&bridge), nullptr);
  EXPECT_EQ(bridge.name(), "Bridge");
  EXPECT_EQ(bridge.transform().parent(), &services.transform());
}

TEST_F(Desktop, TheDummySignsInTestuid2AtTheNextFrame) {
  std::optional<Result<Authentication>> result;
  bridge.Authenticate([&](Result<Authentication> r) { result = std::move(r); });
  // The answer must not arrive inside the call itself; one step then has to deliver it.
  EXPECT_FALSE(result);
  world.Step(0.02f);
  ASSERT_TRUE(result && result->IsSuccess() && result->data);
  EXPECT_EQ(result->data->User().UserId(), "testuid2");
  EXPECT_EQ(result->data->User().NickName(), "testnickname2");
}

TEST_F(Desktop, TheDummyAnswersEveryOperationWithItsFixedData) {
  std::vector<std::string> got;
  bridge.CheckVersion([&](Result<Version> r) { got.push_back(r.ToString()); });
  bridge.ReportAchievement("ten", 1, [&](Result<Achievement> r) { got.push_back(r.ToString()); });
  bridge.SendStatistics("score", "30", [&](Result<std::monostate> r) { got.push_back(r.ToString()); });
  bridge.GetFriends([&](Result<std::vector<User>> r) { got.push_back(r.ToString()); });
  // A call without a callback must be harmless. It adds nothing, so five calls leave four texts,
  // in call order.
  bridge.GetFriends(nullptr);
  world.Step(0.02f);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "Result [SUCCESS data: Version [IsForce: False, CurrentVersionCode: 0, CurrentVersion: , "
                     "NewVersionCode: 0, NewVersion: , MarketUrl: ]]",
                     "Result [SUCCESS data: null]",
                     "Result [SUCCESS data: null]",
                     "Result [SUCCESS data: User [uid:testuid1, nickname:testnickname1], User [uid:testuid2, "
                     "nickname:testnickname2], User [uid:testuid3, nickname:testnickname3]]",
                 }));
  bridge.SetCallbackListener([](const BridgeCallback&) {});
  bridge.Connect();
  bridge.Disconnect();
  bridge.OpenWiFiSettings(true);
  // Still true although Disconnect came after Connect.
  EXPECT_TRUE(bridge.IsConnected());
  EXPECT_TRUE(bridge.IsNetworkConnected());
  EXPECT_FALSE(bridge.StartMiravoGame(true));
  EXPECT_FALSE(bridge.LaunchApp("com.other.game", true));
  world.Service<engine::Device>().SetIdentifier("com.example.archery.test");
  EXPECT_EQ(bridge.GetApplicationId(), "com.example.archery.test");
}

TEST_F(Desktop, TheDummysServerTimeIsTheLocalClockInMillisecondsSinceYearOne) {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  tm local{};
  localtime_r(&seconds, &local);
  // This count is in UTC. tm_gmtoff is in seconds, so at UTC+2 the sum below gains 7200 * 1000 =
  // 7,200,000 ms.
  int64_t unixMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // 62,135,596,800 seconds lie between 0001-01-01 and 1970-01-01.
  int64_t expected = unixMs + local.tm_gmtoff * 1000 + 62135596800000;
  // Five seconds of slack cover the time between the two clock readings.
  EXPECT_NEAR(static_cast<double>(bridge.GetServerTime()), static_cast<double>(expected), 5000.0);
}

TEST_F(Desktop, AnAnswerForADestroyedDummyIsDropped) {
  int answers = 0;
  bridge.GetFriends([&](Result<std::vector<User>>) { ++answers; });
  // The request is already queued here, so the steps below meet an answer whose bridge is gone.
  world.Destroy(bridge.gameObject());
  engine::LogCapture log;
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GetFriends: the answer came after the bridge was destroyed"));
}

}  // namespace
}  // namespace game::OrvekMiravoGame

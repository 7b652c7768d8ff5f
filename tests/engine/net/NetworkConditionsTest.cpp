// Two headsets on one loopback room service whose links keep network conditions: reliable calls
// arrive all and in order however the delays jitter, view streams are lost at about the rate and
// never step back, each leg of the way takes its delay, and a cut link looks to the room and to
// the client as a timed-out one does.
#include "engine/net/NetworkConditions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/LoopbackService.h"
#include "tests/engine/net/Headset.h"

namespace engine::test {
namespace {

using testsupport::StepAll;
using testsupport::StepUntil;
using Events = std::vector<std::string>;
constexpr float kFrame = 0.01f;

struct Link : ::testing::Test {
  std::shared_ptr<LoopbackService> service = testsupport::MakeLoopback();
  Headset a{service, "A"}, b{service, "B"};
  std::vector<World*> worlds{&a.world, &b.world};

  void Meet(const NetworkConditions& forA, const NetworkConditions& forB = {}) {
    testsupport::MeetInRoom(worlds, service, "link", 2, {forA, forB});
    StepSeconds(1);
    a.recorder->Take();
    b.recorder->Take();
  }
  void StepSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) StepAll(worlds, kFrame);
  }
  double Now(Headset& h) { return h.world.time().unscaledTimeAsDouble(); }
  // A's counter streamed on scene view 3 (A made the room, so the view is A's to write).
  std::pair<Counter*, Counter*> StreamCounter() {
    Counter* counters[2] = {};
    for (Headset* h : {&a, &b})
      h->Run([&] {
        GameObject& object = h->world.CreateObject("Streamed");
        auto& view = object.AddComponent<NetworkView>();
        view.viewID = 3;
        view.synchronization = ViewSynchronization::Unreliable;
        view.observed = counters[h == &a ? 0 : 1] = &object.AddComponent<Counter>();
      });
    return {counters[0], counters[1]};
  }
};

TEST_F(Link, ReliableCallsAllArriveInTheOrderSentWhateverTheJitterAndTheLoss) {
  Meet({.delaySeconds = 0.1, .jitterSeconds = 0.09, .lossRate = 0.5, .seed = 3},
       {.delaySeconds = 0.05, .jitterSeconds = 0.05, .lossRate = 0.5, .seed = 4});
  Events sent;
  for (int32_t i = 0; i < 60; ++i) {
    a.Run([&] {
      a.view->RPC("Hit", RpcTarget::Others, {i});
      a.session.Flush();
    });
    sent.push_back("Hit " + std::to_string(i));
    StepAll(worlds, kFrame);
  }
  StepUntil(worlds, [&] { return b.recorder->events.size() >= sent.size(); });
  EXPECT_EQ(b.recorder->Take(), sent);
}

struct LossCase {
  const char* name;
  NetworkConditions link;
  double lost;  // share of the ticks that do not arrive
  double within;
};

class Loss : public Link, public ::testing::WithParamInterface<LossCase> {};

TEST_P(Loss, ViewStreamsAreLostAtAboutTheRate) {
  const LossCase& c = GetParam();
  Meet(c.link);
  auto [writer, reader] = StreamCounter();
  StepSeconds(0.5);
  const int written = writer->written, read = reader->read;
  StepSeconds(30);  // 600 ticks
  const double arrived = static_cast<double>(reader->read - read) / (writer->written - written);
  EXPECT_NEAR(1 - arrived, c.lost, c.within);
}

INSTANTIATE_TEST_SUITE_P(NetworkConditions, Loss,
                         ::testing::Values(LossCase{"AQuarter", {.lossRate = 0.25, .seed = 11}, 0.25, 0.05},
                                           LossCase{"AQuarterOtherSeed", {.lossRate = 0.25, .seed = 12}, 0.25, 0.05},
                                           LossCase{"ATenthBehindADelay", {.delaySeconds = 0.15, .lossRate = 0.1, .seed = 13}, 0.1, 0.04},
                                           LossCase{"None", {}, 0, 0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Link, AViewStreamTickArrivingBehindANewerOneIsThrownAway) {
  Meet({.delaySeconds = 0.1, .jitterSeconds = 0.1, .seed = 5});
  auto [writer, reader] = StreamCounter();
  float last = -1;
  for (int i = 0; i < 1000; ++i) {
    StepAll(worlds, kFrame);
    ASSERT_GE(reader->lastRead, last) << "a view never steps back to an older tick";
    last = reader->lastRead;
  }
  EXPECT_LT(reader->read, writer->written - 10) << "with jitter twice the tick, some ticks are overtaken";
  EXPECT_GT(reader->read, writer->written / 2);
}

struct DelayCase {
  const char* name;
  double senderDelay, receiverDelay;
  double expected;  // seconds from the call's flush to its arrival
};

class Delay : public Link, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(Delay, EachLegOfTheWayTakesItsOneWayDelay) {
  const DelayCase& c = GetParam();
  Meet({.delaySeconds = c.senderDelay}, {.delaySeconds = c.receiverDelay});
  a.Run([&] {
    a.view->RPC("Hit", RpcTarget::Others, {int32_t{1}});
    a.session.Flush();
  });
  const double sent = Now(a);
  for (int i = 0; i < 100 && b.recorder->events.empty(); ++i) StepAll(worlds, kFrame);
  // Each end takes in what arrived at its next poll, and the worlds step in turn: a frame either way.
  EXPECT_NEAR(Now(b) - sent, c.expected, kFrame + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(NetworkConditions, Delay,
                         ::testing::Values(DelayCase{"SenderOnly", 0.15, 0, 0.15}, DelayCase{"ReceiverOnly", 0, 0.15, 0.15},
                                           DelayCase{"Both", 0.15, 0.15, 0.30}, DelayCase{"Neither", 0, 0, 0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Link, ACutLinkIsSeenByTheRoomAsAPlayerGoneAndByTheClientAsItsConnectionEnded) {
  Meet({.delaySeconds = 0.15});
  for (Headset* h : {&a, &b})
    h->world.resources().AddTemplate("Prefab/Flag", [](GameObject& root) { root.AddComponent<NetworkView>(); });
  b.Run([&] { b.session.Instantiate("Prefab/Flag", {}, Quaternion::identity()); });
  StepSeconds(0.2);
  ASSERT_NE(a.world.Find("Flag(Clone)"), nullptr);
  ASSERT_TRUE(a.session.SetConditions({.delaySeconds = 0.15, .cutAtSeconds = Now(a) + 1.0}));
  StepSeconds(0.75);
  a.Run([&] {
    a.view->RPC("Hit", RpcTarget::Others, {int32_t{1}});  // arrives 0.15 s later: before the cut
    a.session.Flush();
  });
  StepSeconds(0.2);
  a.Run([&] {
    a.view->RPC("Hit", RpcTarget::Others, {int32_t{2}});  // still on the way at the cut: lost
    a.session.Flush();
  });
  StepSeconds(0.04);
  EXPECT_TRUE(a.session.inRoom());
  EXPECT_EQ(b.recorder->Take(), (Events{"Hit 1"}));
  EXPECT_TRUE(a.recorder->events.empty());
  StepSeconds(0.02);
  EXPECT_EQ(a.recorder->Take(), (Events{"Disconnected"}));
  EXPECT_FALSE(a.session.isConnected());
  EXPECT_NE(a.world.Find("Flag(Clone)"), nullptr) << "a lost link leaves the room's objects with their scene";
  EXPECT_EQ(b.recorder->Take(), (Events{"PlayerLeft P1", "RoomMaster P2"}));
  EXPECT_EQ(b.session.currentRoom()->playerCount(), 1);
  StepSeconds(1);
  EXPECT_TRUE(b.recorder->events.empty());

  a.session.Connect();
  StepUntil(worlds, [&] { return a.session.isConnectedAndReady(); });
  EXPECT_EQ(a.recorder->Take(), (Events{"ConnectedToMaster"})) << "a new connection after the cut is a new link";
}

// The wire keeps its own time: a world that stops stepping (a headset put down) neither holds
// back what it sent nor keeps its dead link from being noticed by the room.
TEST_F(Link, FramesTravelAndALinkDiesWhileItsWorldIsNotStepped) {
  Meet({.delaySeconds = 0.15});
  ASSERT_TRUE(a.session.SetConditions({.delaySeconds = 0.15, .cutAtSeconds = Now(a) + 0.5}));
  a.Run([&] {
    a.view->RPC("Hit", RpcTarget::Others, {int32_t{1}});
    a.session.Flush();
  });
  for (int i = 0; i < 30; ++i) b.world.Step(kFrame);
  EXPECT_EQ(b.recorder->Take(), (Events{"Hit 1"}));
  for (int i = 0; i < 30; ++i) b.world.Step(kFrame);
  EXPECT_EQ(b.recorder->Take(), (Events{"PlayerLeft P1", "RoomMaster P2"}));
  EXPECT_TRUE(a.recorder->events.empty());
  a.world.Step(kFrame);
  EXPECT_EQ(a.recorder->Take(), (Events{"Disconnected"}));
}

TEST_F(Link, ConditionsThatCannotBeKeptAreRefusedAndTheLinkStaysDirect) {
  Meet({});
  LogCapture log;
  for (const NetworkConditions& bad : {NetworkConditions{.lossRate = 1.5}, NetworkConditions{.delaySeconds = -0.1},
                                       NetworkConditions{.jitterSeconds = std::nan("")}})
    EXPECT_FALSE(a.session.SetConditions(bad));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "a loss rate of 1.5 (0 to 1)"));
  a.Run([&] {
    a.view->RPC("Hit", RpcTarget::Others, {int32_t{1}});
    a.session.Flush();
  });
  StepAll(worlds, kFrame);
  EXPECT_EQ(b.recorder->Take(), (Events{"Hit 1"}));
}

}  // namespace
}  // namespace engine::test

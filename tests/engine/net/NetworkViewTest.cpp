/*
 * Puts simulated headsets on one loopback service and checks that the calls, streamed values and
 * created objects one of them sends turn up on the others, at the right time and nowhere else. The
 * fixture leaves A and B together in a room with empty recorders. A test then acts on a headset
 * through Run, steps the worlds so that queued traffic is delivered, and compares what the
 * recorders took. Nothing crosses between headsets without those steps, so an expectation placed
 * before them checks that something is still waiting.
 */
#include "engine/net/NetworkView.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/net/LoopbackService.h"
#include "tests/engine/net/Headset.h"

namespace engine::test {
namespace {

using testsupport::StepAll;
using testsupport::StepUntil;
using Events = std::vector<std::string>;

// The members are built in this order because each needs the one before: the headsets take the
// service, and worlds holds pointers into the headsets.
struct Views : ::testing::Test {
  std::shared_ptr<LoopbackService> service = testsupport::MakeLoopback();
  Headset a{service, "A"}, b{service, "B"};
  std::vector<World*> worlds{&a.world, &b.world};
  Views() {
    testsupport::MeetInRoom(worlds, service, "match", 3);
    // Taking the events drops those of connecting and joining, so each test compares only what it
    // caused itself. The late joiner C below is not drained, and its list does begin with them.
    a.recorder->Take();
    b.recorder->Take();
  }
  // A frame is 0.02 s here, so the default five give traffic a tenth of a second to arrive.
  void Settle(const std::vector<World*>& ws, int frames = 5) {
    for (int i = 0; i < frames; ++i) StepAll(ws);
  }
};

TEST_F(Views, CallsReachTheirTargetSetsAndOnlyListedMethodsWithMatchingArguments) {
  a.Run([&] {
    a.view->RPC("Hit", RpcTarget::All, {int32_t{1}});
    EXPECT_TRUE(a.recorder->events.empty()) << "the sender's copy waits for the delivery point";
    a.view->RPC("Hit", RpcTarget::Others, {int32_t{2}});
    a.view->RPC("Hit", RpcTarget::All, {2.5f});        // wrong kind: refused, never converted
    a.view->RPC("Hit", RpcTarget::All, {});            // too few
    a.view->RPC("Secret", RpcTarget::All, {});         // a public method, but not listed
    a.view->RPC("Name", RpcTarget::AllBuffered, {std::string("A"), true});
  });
  Settle(worlds);
  // A lacks "Hit 2" because Others leaves out the sender. The three refused calls leave no trace
  // on either side, and the bool true is written as 1.
  EXPECT_EQ(a.recorder->Take(), (Events{"Hit 1", "Name A 1"}));
  EXPECT_EQ(b.recorder->Take(), (Events{"Hit 1", "Hit 2", "Name A 1"}));
}

TEST_F(Views, ALateJoinerGetsTheBufferedCallsInTheirOrderAndNothingElse) {
  a.Run([&] { a.view->RPC("Name", RpcTarget::AllBuffered, {std::string("A"), true}); });
  // Settling between the two senders fixes the order of the buffer: A's name is in it before B
  // sends anything.
  Settle(worlds);
  b.Run([&] {
    // B does not run this call itself, yet it is kept for whoever joins later. The plain All call
    // after it reaches only those in the room now, so 99 must not show up at C.
    b.view->RPC("Hit", RpcTarget::OthersBuffered, {int32_t{2}});
    b.view->RPC("Hit", RpcTarget::All, {int32_t{99}});
    b.view->RPC("Name", RpcTarget::AllBuffered, {std::string("B"), false});
  });
  Settle(worlds);
  Headset c{service, "C"};
  std::vector<World*> all{&a.world, &b.world, &c.world};
  c.session.Connect();
  // Joining has to wait until the session is ready, and each wait steps all three worlds because
  // the room's members are served by the same steps.
  StepUntil(all, [&] { return c.session.isConnectedAndReady(); });
  c.session.JoinRoom("match");
  StepUntil(all, [&] { return c.session.inRoom(); });
  Settle(all);
  EXPECT_EQ(c.recorder->Take(), (Events{"ConnectedToMaster", "JoinedRoom", "Name A 1", "Hit 2", "Name B 0"}));
}

TEST_F(Views, TheOwnerStreamsTwentyTimesASecondAndOnChangeOnlyWhenTheValuesMove) {
  Counter* writer = nullptr;
  Counter* reader = nullptr;
  for (Headset* h : {&a, &b})
    h->Run([&] {
      GameObject& wind = h->world.CreateObject("WindManager");
      auto& view = wind.AddComponent<NetworkView>();
      // Both worlds give their object the same ID, which is what pairs the writer's view with the
      // reader's.
      view.viewID = 3;
      view.synchronization = ViewSynchronization::Unreliable;
      auto& counter = wind.AddComponent<Counter>();
      view.observed = &counter;
      (h == &a ? writer : reader) = &counter;
    });
  // Ten frames let the stream get going; the counts taken afterwards are the baseline, so start-up
  // does not blur the rate.
  Settle(worlds, 10);
  int written = writer->written, read = reader->read;
  for (int frame = 0; frame < 100; ++frame) StepAll(worlds, 0.01f);  // one second
  // Twenty writes in 100 frames of 0.01 s is one every 0.05 s, or every fifth frame.
  EXPECT_EQ(writer->written - written, 20);
  EXPECT_EQ(reader->read - read, 20);
  EXPECT_EQ(reader->written, 0) << "a scene view is the room master's to write";
  // The writer's value stands one past the last one it sent, so equality here means the newest
  // value arrived.
  EXPECT_EQ(reader->lastRead, writer->value - 1);

  // Only the writer's view is switched; the reader's stays on Unreliable and still takes what
  // comes.
  a.world.Find("WindManager")->GetComponent<NetworkView>()->synchronization = ViewSynchronization::UnreliableOnChange;
  writer->changing = false;
  read = reader->read;
  for (int frame = 0; frame < 100; ++frame) StepAll(worlds, 0.01f);
  // The second holds 20 ticks, of which 5 bring a value and 15 send nothing.
  EXPECT_EQ(reader->read - read, 5)
      << "the tick with the value that stopped, four more of it against a lost frame, then silence";
}

TEST_F(Views, ANetworkCreatedObjectExistsOnEveryHeadsetWithItsOwnersViews) {
  // Both worlds need the template under the same path, since B builds its own copy when A's
  // creation reaches it.
  for (Headset* h : {&a, &b})
    h->world.resources().AddTemplate("Prefab/Player_Mul1", [](GameObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<Recorder>();
      GameObject& head = root.world().CreateObject("Head", &root.transform());
      head.AddComponent<NetworkView>();
    });
  GameObject* mine = nullptr;
  // The creator gets its object at once, with IDs already given out; B's copy exists only after
  // the worlds have stepped.
  a.Run([&] { mine = a.session.Instantiate("Prefab/Player_Mul1", {-1.6f, 1.6f, 0}, Quaternion::identity()); });
  ASSERT_NE(mine, nullptr);
  NetworkView* myView = mine->GetComponent<NetworkView>();
  // IDs come from the owner's actor number: for actor 2 the root's view would be 2001 and the
  // head's 2002. That keeps them apart from the small fixed IDs the scene views here use.
  EXPECT_EQ(myView->viewID, a.session.localActorNumber() * 1000 + 1);
  Settle(worlds);
  GameObject* theirs = b.world.Find("Player_Mul1(Clone)");
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(theirs->transform().position(), (Vector3{-1.6f, 1.6f, 0}));
  NetworkView* theirView = theirs->GetComponent<NetworkView>();
  EXPECT_EQ(theirView->viewID, myView->viewID);
  EXPECT_EQ(theirs->transform().Find("Head")->gameObject().GetComponent<NetworkView>()->viewID, myView->viewID + 1);
  EXPECT_TRUE(a.session.FindView(myView->viewID)->isMine());
  EXPECT_FALSE(b.session.FindView(myView->viewID)->isMine());

  // Calling through a view does not take ownership: B calls on A's object, and the copy on A runs
  // it.
  b.Run([&] { theirView->RPC("Hit", RpcTarget::All, {int32_t{4}}); });
  Settle(worlds);
  EXPECT_EQ(mine->GetComponent<Recorder>()->Take(), (Events{"Hit 4"}));

  b.Run([&] { b.session.Destroy(*theirs); });  // not B's to destroy
  Settle(worlds);
  ASSERT_NE(b.world.Find("Player_Mul1(Clone)"), nullptr);
  // The owner's Destroy removes the object in both worlds, where B's attempt above left it
  // standing.
  a.Run([&] { a.session.Destroy(*mine); });
  Settle(worlds);
  EXPECT_EQ(a.world.Find("Player_Mul1(Clone)"), nullptr);
  EXPECT_EQ(b.world.Find("Player_Mul1(Clone)"), nullptr);
}

TEST_F(Views, CallsThatArriveWhileASceneLoadsWaitUntilItIsActive) {
  b.world.scenes().Register("Lobby", [](World&, Scene&) {});
  b.world.scenes().Register("PlayGameMul", [](World& w, Scene&) {
    GameObject& gm = w.CreateObject("GameManager_Mul");
    gm.AddComponent<NetworkView>().viewID = 7;
    gm.AddComponent<Recorder>();
  });
  // The load takes 0.5 s and the ten frames below cover 0.2 s, so the call reaches B while its
  // view 7 does not exist yet.
  b.world.scenes().setBackgroundLoadSeconds(0.5);
  std::shared_ptr<SceneLoad> loading;
  b.Run([&] { loading = b.world.scenes().LoadSceneAsync("PlayGameMul"); });
  // The other headset is already there and starts the match.
  a.Run([&] {
    GameObject& gm = a.world.CreateObject("GameManager_Mul");
    gm.AddComponent<NetworkView>().viewID = 7;
    gm.AddComponent<Recorder>();
    gm.GetComponent<NetworkView>()->RPC("Hit", RpcTarget::All, {int32_t{1}});
  });
  for (int i = 0; i < 10; ++i) StepAll(worlds);
  EXPECT_FALSE(loading->isDone());
  StepUntil(worlds, [&] { return loading->isDone(); });
  // The load being done is not yet the delivery; one more step lets the waiting call run on the
  // new scene's view.
  StepAll(worlds);
  EXPECT_EQ(b.world.Find("GameManager_Mul")->GetComponent<Recorder>()->Take(), (Events{"Hit 1"}));
  EXPECT_TRUE(b.session.inRoom()) << "the room outlives the scene change";
}

// A match controller, whose start sets its state afresh as the range's does.
class FreshStart final : public Component {
  ENGINE_METHODS()
 public:
  Events events;
  // Clearing here makes the order visible: a Hit delivered before Start would be wiped, and the
  // list would end up empty.
  void Start() override { events.clear(); }
  void Hit(int32_t n) { events.push_back("Hit " + std::to_string(n)); }
};

// Only methods listed in this table can be called through a view. It is built once, on the first
// request.
const MethodTable& FreshStart::Methods() {
  static const MethodTable table = MethodTable().Add("Hit", &FreshStart::Hit);
  return table;
}

// B has decided to move to the range, where A already is. A's rig and its call for view 7, which
// the lobby's view 7 does not list, are for the range and wait for it; a call the lobby's view
// takes still runs there.
TEST_F(Views, WhatComesWhileAHeadsetIsOnItsWayToASceneIsForThatScene) {
  LogCapture log;
  Recorder* lobbyView = nullptr;
  b.world.scenes().Register("Lobby", [&](World& w, Scene&) {
    GameObject& lobby = w.CreateObject("LobbyMainUIManager");
    // This view has no component that lists Hit, while view 8 below has a Recorder that does. That
    // difference decides which of A's calls waits and which runs in the lobby.
    lobby.AddComponent<NetworkView>().viewID = 7;
    GameObject& names = w.CreateObject("Names");
    names.AddComponent<NetworkView>().viewID = 8;
    lobbyView = &names.AddComponent<Recorder>();
  });
  b.world.scenes().Register("PlayGameMul", [](World& w, Scene&) {
    GameObject& gm = w.CreateObject("GameManager_Mul");
    gm.AddComponent<NetworkView>().viewID = 7;
    gm.AddComponent<FreshStart>();
  });
  for (Headset* h : {&a, &b})
    h->world.resources().AddTemplate("Prefab/Player_Mul1", [](GameObject& root) { root.AddComponent<NetworkView>(); });
  b.Run([&] { b.world.scenes().LoadScene("Lobby"); });
  StepAll(worlds);
  // From here B still shows the lobby but is bound for the range, half a second before the load
  // itself is asked for.
  b.Run([&] { b.session.HoldIncomingUntil("PlayGameMul"); });
  a.Run([&] {
    GameObject& gm = a.world.CreateObject("GameManager_Mul");
    gm.AddComponent<NetworkView>().viewID = 7;
    gm.AddComponent<Recorder>();
    GameObject& names = a.world.CreateObject("Names");
    names.AddComponent<NetworkView>().viewID = 8;
    names.AddComponent<Recorder>();
    a.session.Instantiate("Prefab/Player_Mul1", {-1.6f, 1.6f, 0}, Quaternion::identity());
    gm.GetComponent<NetworkView>()->RPC("Hit", RpcTarget::All, {int32_t{1}});
    names.GetComponent<NetworkView>()->RPC("Hit", RpcTarget::Others, {int32_t{2}});
  });
  Settle(worlds, 25);  // half a second
  // This is read before the lobby is left, because lobbyView points at a component of that scene.
  EXPECT_EQ(lobbyView->Take(), (Events{"Hit 2"}));
  EXPECT_EQ(b.world.Find("Player_Mul1(Clone)"), nullptr);
  b.Run([&] { b.world.scenes().LoadScene("PlayGameMul"); });
  Settle(worlds);
  EXPECT_EQ(b.world.Find("GameManager_Mul")->GetComponent<FreshStart>()->events, (Events{"Hit 1"}))
      << "the call comes after the range's start";
  GameObject* rig = b.world.Find("Player_Mul1(Clone)");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(&rig->scene(), &b.world.scenes().GetActiveScene()) << "made in the range, so it stays there";
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

// A scene that never comes holds nothing back for longer than ten seconds.
TEST_F(Views, AHoldForASceneThatNeverComesEndsAfterTenSeconds) {
  LogCapture log;
  for (Headset* h : {&a, &b})
    h->world.resources().AddTemplate("Prefab/Player_Mul1", [](GameObject& root) { root.AddComponent<NetworkView>(); });
  b.Run([&] { b.session.HoldIncomingUntil("PlayGameMul"); });
  a.Run([&] { a.session.Instantiate("Prefab/Player_Mul1", {-1.6f, 1.6f, 0}, Quaternion::identity()); });
  // 495 frames of 0.02 s stop just short of the limit; the ten after them reach 10.1 s, so the
  // hold has to end in between.
  for (int i = 0; i < 495; ++i) StepAll(worlds);  // 9.9 seconds
  EXPECT_EQ(b.world.Find("Player_Mul1(Clone)"), nullptr);
  for (int i = 0; i < 10; ++i) StepAll(worlds);
  EXPECT_NE(b.world.Find("Player_Mul1(Clone)"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"PlayGameMul\" did not come within 10 s"));
}

TEST_F(Views, ACallForAViewNotThereYetWaitsTenSecondsForIt) {
  auto viewOn = [](Headset& h, int id) {
    GameObject& go = h.world.CreateObject("Late" + std::to_string(id));
    go.AddComponent<NetworkView>().viewID = id;
    return &go.AddComponent<Recorder>();
  };
  Recorder* sender = nullptr;
  a.Run([&] {
    sender = viewOn(a, 8);
    a.world.Find("Late8")->GetComponent<NetworkView>()->RPC("Hit", RpcTarget::All, {int32_t{1}});
    a.world.Find("Late8")->GetComponent<NetworkView>()->RPC("Hit", RpcTarget::All, {int32_t{2}});
  });
  // 450 frames are 9 s, inside the limit, so both calls are still waiting when B makes view 8.
  for (int i = 0; i < 450; ++i) StepAll(worlds);  // 9 seconds
  Recorder* late = nullptr;
  b.Run([&] { late = viewOn(b, 8); });
  StepAll(worlds);
  EXPECT_EQ(late->Take(), (Events{"Hit 1", "Hit 2"})) << "in the order they were sent";
  EXPECT_EQ(sender->Take(), (Events{"Hit 1", "Hit 2"}));

  a.Run([&] { viewOn(a, 9)->gameObject().GetComponent<NetworkView>()->RPC("Hit", RpcTarget::Others, {int32_t{4}}); });
  // 550 frames are 11 s, so view 9 appears a second too late.
  for (int i = 0; i < 550; ++i) StepAll(worlds);  // 11 seconds
  b.Run([&] { late = viewOn(b, 9); });
  StepAll(worlds);
  EXPECT_TRUE(late->Take().empty()) << "past ten seconds the call was dropped";
}

// Solo never connects or joins. Its All call still waits for the next step and then runs locally,
// its Others call has nobody to go to, and it counts as master and as owner of its view.
TEST_F(Views, AloneAViewRunsItsOwnAllCallsAndIsItsOwn) {
  Headset solo{service, "Solo"};
  solo.Run([&] {
    solo.view->RPC("Hit", RpcTarget::All, {int32_t{3}});
    solo.view->RPC("Hit", RpcTarget::Others, {int32_t{4}});
    EXPECT_TRUE(solo.view->isMine());
    EXPECT_TRUE(solo.session.isMasterClient());
  });
  solo.world.Step(0.02f);
  EXPECT_EQ(solo.recorder->Take(), (Events{"Hit 3"}));
}

}  // namespace
}  // namespace engine::test

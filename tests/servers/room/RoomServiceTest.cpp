/*
 * Drives a RoomService through encoded client messages and checks which answers and relays land in
 * each peer's recorded inbox. Say delivers one message and its replies are there when it returns,
 * so the tests read results straight away. Take and TakeOf empty the whole inbox, and TakeOf
 * discards the messages of other types, so the order of reads matters and a later "nothing
 * arrived" check counts only from the last read. Time stands still unless a test calls SetNow,
 * which matters for the rules on repeated refusals.
 */
#include "servers/room/RoomService.h"

#include <gtest/gtest.h>

#include "servers/room/Limits.h"
#include "tests/servers/room/ServiceHarness.h"

namespace room::test {
namespace {

// GoogleTest builds a new fixture for each test, so peer numbers and room names can be reused
// between tests without carrying state over.
struct Service : ::testing::Test, ServiceHarness {};

TEST_F(Service, AConnectionNeedsTheApplicationIdBeforeAnythingElse) {
  // Connected is called directly because the harness's Connect would send the Hello at once, and
  // this peer has to speak before it.
  service.Connected(1);
  Say(1, JoinLobby{"com.Corvane.Test"});
  auto refused = TakeOf<Refused>(1);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].request, Op::JoinLobby);

  Say(1, Hello{"someone-elses-app", ""});
  EXPECT_EQ(TakeOf<Refused>(1).size(), 1u);
  EXPECT_TRUE(link.dropped.count(1)) << "a wrong application id is not worth a second try";
  // The service forgets the dropped peer by itself; the test never reports a Disconnected for it.
  EXPECT_EQ(service.peerCount(), 0u);

  Connect(2);
  EXPECT_EQ(TakeOf<Welcome>(2).size(), 1u);
  EXPECT_FALSE(link.dropped.count(2));
}

TEST_F(Service, TheNameServerAnswersRegionKrWithThisConnection) {
  Connect(1);
  // The harness configures its service for region "kr", so that is the one answered here and "eu"
  // is refused.
  Say(1, AskRegion{"kr"});
  auto answers = TakeOf<RegionAnswer>(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].region, "kr");
  EXPECT_EQ(answers[0].masterAddress, "");
  Say(1, AskRegion{"eu"});
  EXPECT_EQ(TakeOf<Refused>(1).size(), 1u);
}

TEST_F(Service, ARandomJoinFailsUntilARoomWaitsThenFillsIt) {
  Connect(1, "Kim");
  Say(1, JoinLobby{"com.Corvane.Test"});
  Say(1, JoinRandom{});
  auto failed = TakeOf<JoinFailed>(1);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].code, static_cast<int32_t>(JoinError::NoMatch));

  // No name: the service names the room. The creator is its master.
  Say(1, CreateRoom{"", RoomOptions{.maxPlayers = 2, .isOpen = true, .isVisible = true, .cleanupCacheOnLeave = false,
                                    .properties = {}}});
  auto created = TakeOf<JoinedRoom>(1);
  ASSERT_EQ(created.size(), 1u);
  // The creator learns the chosen name from this answer, and peer 3 later needs it to ask for the
  // room by name.
  EXPECT_FALSE(created[0].name.empty());
  EXPECT_EQ(created[0].master, created[0].actor);

  Connect(2, "Lee");
  Say(2, JoinLobby{"com.Corvane.Test"});
  Say(2, JoinRandom{});
  auto joined = TakeOf<JoinedRoom>(2);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].name, created[0].name);
  // The list includes the joiner itself and runs in order of joining, so Kim is at index 0. ASSERT
  // stops the test before the indexing below if the size is wrong.
  ASSERT_EQ(joined[0].players.size(), 2u);
  EXPECT_EQ(joined[0].players[0].nickname, "Kim");
  EXPECT_EQ(joined[0].master, created[0].actor);
  auto entered = TakeOf<PlayerEntered>(1);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].player.nickname, "Lee");

  // Full: a third finds nothing at random and is turned away by name.
  Connect(3);
  Say(3, JoinLobby{"com.Corvane.Test"});
  Say(3, JoinRandom{});
  Say(3, JoinRoom{created[0].name});
  auto third = TakeOf<JoinFailed>(3);
  // Failures arrive in the order of the requests: the random join finds no candidate among full
  // rooms, while the named join finds the room and reports that both of its 2 seats are taken.
  ASSERT_EQ(third.size(), 2u);
  EXPECT_EQ(third[0].code, static_cast<int32_t>(JoinError::NoMatch));
  EXPECT_EQ(third[1].code, static_cast<int32_t>(JoinError::GameFull));
  EXPECT_EQ(service.FindRoom(created[0].name)->playerCount(), 2);
}

// The first row is the baseline that must be found; each later row differs from it in one respect,
// so a miss can be put down to that respect alone.
TEST_F(Service, RandomJoinTakesOnlyOpenVisibleRoomsOfItsOwnLobby) {
  struct Case {
    const char* what;
    std::string lobby;
    // SetRoom bit naming the field to change. With 0 the room keeps its creation options and no
    // SetRoom is sent.
    uint8_t change;
    bool open, visible;
    bool found;
  };
  const Case cases[] = {
      {"waiting", "com.Corvane.Test", 0, true, true, true},
      {"hidden", "com.Corvane.Test", SetRoom::kVisible, true, false, false},
      {"closed", "com.Corvane.Test", SetRoom::kOpen, false, true, false},
      {"another lobby", "elsewhere", 0, true, true, false},
  };
  PeerId next = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets unused peers: 10 and 11 for the first, 12 and 13 for the second, and so on.
    PeerId creator = next++, seeker = next++;
    Connect(creator);
    Say(creator, JoinLobby{c.lobby});
    Say(creator, CreateRoom{c.what, {}});
    // The creator is the room's master, so it may do this. The options struct is filled in whole,
    // but the mask says which field is meant.
    if (c.change) Say(creator, SetRoom{c.change, RoomOptions{2, c.open, c.visible, true, {}}});
    Connect(seeker);
    Say(seeker, JoinLobby{"com.Corvane.Test"});
    Say(seeker, JoinRandom{});
    EXPECT_EQ(TakeOf<JoinedRoom>(seeker).size(), c.found ? 1u : 0u);
    // Both leave so that a room still open from this row cannot satisfy the seeker of the next
    // one.
    Say(creator, LeaveRoom{});
    Say(seeker, LeaveRoom{});
  }
}

TEST_F(Service, OnlyTheMasterChangesTheRoomAndNeverBelowItsPlayers) {
  Meet({1, 2}, RoomOptions{.maxPlayers = 3, .isOpen = true, .isVisible = true, .cleanupCacheOnLeave = true, .properties = {}});
  Say(2, SetRoom{SetRoom::kVisible, RoomOptions{3, true, false, true, {}}});
  EXPECT_EQ(TakeOf<Refused>(2).size(), 1u);
  EXPECT_TRUE(service.FindRoom("match")->options().isVisible);
  // A limit of 1 is under the two players present and is refused; the limit of 2 that follows
  // equals their number and is accepted, so the bound is inclusive.
  Say(1, SetRoom{SetRoom::kMaxPlayers, RoomOptions{1, true, true, true, {}}});
  EXPECT_EQ(TakeOf<Refused>(1).size(), 1u);
  Say(1, SetRoom{SetRoom::kMaxPlayers, RoomOptions{2, true, true, true, {}}});
  // Read from peer 2's inbox, which shows that the master's change is announced to the other
  // member.
  auto changed = TakeOf<RoomChanged>(2);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].options.maxPlayers, 2);
  // Custom properties are any member's to write.
  Say(2, SetRoom{SetRoom::kProperties, RoomOptions{2, true, true, true, {{"stage", int32_t{3}}}}});
  EXPECT_EQ(service.FindRoom("match")->options().properties.size(), 1u);
}

TEST_F(Service, TheMasterRoleGoesToTheLongestStandingPlayerLeft) {
  Meet({1, 2, 3}, RoomOptions{4, true, true, true, {}});
  Say(1, LeaveRoom{});
  EXPECT_EQ(TakeOf<LeftRoom>(1).size(), 1u);
  for (PeerId p : {2u, 3u}) {
    auto messages = Take(p);
    // Meet emptied the inboxes, so these two messages are all that the departure caused. Their
    // order is checked as well: clients hear who left before they hear who took over.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(std::get<PlayerLeft>(messages[0]).actor, 1);
    EXPECT_EQ(std::get<MasterChanged>(messages[1]).actor, 2);
  }
  // A lost connection hands the role on just as LeaveRoom did, here from actor 2 to actor 3. When
  // the last player goes, the room goes too.
  service.Disconnected(2);
  EXPECT_EQ(TakeOf<MasterChanged>(3)[0].actor, 3);
  service.Disconnected(3);
  EXPECT_EQ(service.roomCount(), 0u);
}

TEST_F(Service, CallsGoToTheOthersAndBufferedOnesReachALateJoinerInOrder) {
  // Peer 1 is alone, so whatever peer 2 receives of these calls later can only come from the
  // buffer.
  Meet({1}, RoomOptions{3, true, true, false, {}});
  Say(1, Rpc{5, "Check_Nickname", Target::AllBuffered, {std::string("Kim"), true}});
  Say(1, Rpc{5, "Unbuffered", Target::All, {}});
  Say(1, Rpc{5, "GiveDisconnect", Target::OthersBuffered, {}});
  EXPECT_TRUE(Take(1).empty()) << "the sender runs its own copy of an All call";

  Connect(2);
  Say(2, JoinRoom{"match"});
  auto replayed = TakeOf<RpcFrom>(2);
  // Three calls were sent, but the one with plain Target::All was not kept. Replayed calls carry
  // the original sender's actor number.
  ASSERT_EQ(replayed.size(), 2u);
  EXPECT_EQ(replayed[0].method, "Check_Nickname");
  EXPECT_EQ(replayed[0].args, (std::vector<Value>{std::string("Kim"), true}));
  EXPECT_EQ(replayed[0].sender, 1);
  EXPECT_EQ(replayed[1].method, "GiveDisconnect");

  Say(2, Rpc{5, "StartGame", Target::All, {}});
  auto live = TakeOf<RpcFrom>(1);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].sender, 2);
  // Take empties only the messages; the channel list keeps growing, so its last entry belongs to
  // the StartGame call just relayed.
  EXPECT_EQ(link.channels[1].back(), Channel::Reliable);
}

TEST_F(Service, ALeaversBufferedCallsAndObjectsStayOnlyWithCleanUpOffOrWhenInactive) {
  struct Case {
    bool cleanup, inactive;
    size_t replayedCalls, replayedObjects;
  };
  // With clean-up on and an ordinary leave, peer 2's call and object go and only MasterCall from
  // peer 1 is left, giving 1 call and 0 objects. An inactive leave keeps them despite clean-up,
  // giving 2 and 1.
  for (const Case c : {Case{false, false, 2, 1}, Case{true, false, 1, 0}, Case{true, true, 2, 1}}) {
    SCOPED_TRACE(::testing::Message() << "clean-up " << c.cleanup << ", inactive " << c.inactive);
    // A harness of its own per case, so that the room "match" starts empty each time.
    ServiceHarness h;
    h.Meet({1, 2}, RoomOptions{3, true, true, c.cleanup, {}});
    h.Say(1, Rpc{5, "MasterCall", Target::AllBuffered, {}});
    h.Say(2, Instantiate{"Prefab/Player_Mul2", 2001, 2, {1.6f, 1.6f, 0}, {}});
    h.Say(2, Rpc{5, "SerialIK2", Target::AllBuffered, {}});
    h.Say(2, LeaveRoom{c.inactive});
    EXPECT_EQ(h.TakeOf<Destroyed>(1).size(), c.cleanup && !c.inactive ? 1u : 0u);
    h.Connect(3);
    h.Say(3, JoinRoom{"match"});
    size_t calls = 0, objects = 0;
    for (const Message& m : h.Take(3)) {
      calls += std::holds_alternative<RpcFrom>(m);
      objects += std::holds_alternative<Instantiated>(m);
    }
    EXPECT_EQ(calls, c.replayedCalls);
    EXPECT_EQ(objects, c.replayedObjects);
  }
}

TEST_F(Service, ARoomsBufferHasACapPastWhichCallsAreRefusedAndTheSenderTold) {
  Meet({1, 2}, RoomOptions{2, true, true, false, {}});
  // Fills the buffer exactly to its cap; the call after this loop is the first one over it.
  for (size_t i = 0; i < kMaxBufferedCalls; ++i) Say(1, Rpc{5, "CreateArrow", Target::AllBuffered, {int32_t(i % 3)}});
  EXPECT_EQ(TakeOf<RpcFrom>(2).size(), kMaxBufferedCalls);
  EXPECT_TRUE(TakeOf<Refused>(1).empty());
  Say(1, Rpc{5, "CreateArrow", Target::AllBuffered, {int32_t{0}}});
  auto refused = TakeOf<Refused>(1);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].reason.find("buffer is full"), std::string::npos);
  EXPECT_TRUE(TakeOf<RpcFrom>(2).empty()) << "a refused call is not relayed either";
  // Honest clients can meet the cap; it is no rule broken, so no drop however often.
  for (int i = 0; i < 2 * kRefusalsBeforeDrop; ++i) Say(1, Rpc{5, "CreateArrow", Target::OthersBuffered, {int32_t{0}}});
  // The clock has not moved, so these refusals were not spared by being spread over time.
  EXPECT_FALSE(link.dropped.count(1));
  // Calls that are not kept still go.
  Say(1, Rpc{5, "OnCharge", Target::Others, {}});
  EXPECT_EQ(TakeOf<RpcFrom>(2).size(), 1u);
}

TEST_F(Service, APlayerActsOnlyInItsOwnRoomAndOnlyOnItsOwnViews) {
  Meet({1, 2}, RoomOptions{2, true, true, true, {}}, "A");
  Meet({3, 4}, RoomOptions{2, true, true, true, {}}, "B");
  Say(2, Instantiate{"Prefab/Player_Mul2", 2001, 1, {}, {}});
  // Clears the news of peer 2's new object, which would otherwise fail the first row's check that
  // nobody heard anything.
  Take(1);
  struct Case {
    const char* what;
    PeerId from;
    Message message;
  };
  // View 2001 belongs to peer 2 and view 3 to the scene, which the master of the room controls.
  // Rows about arguments, method names or targets use view 5, so that the view itself is not the
  // reason for the refusal.
  const Case cases[] = {
      {"a call for a view of another room's player", 3, Rpc{2001, "AnimPlay", Target::All, {std::string("Shot")}}},
      {"a call to no view at all", 1, Rpc{1500, "AnimPlay", Target::All, {}}},
      {"a stream of another player's object", 1, Stream{2001, {1.0f}}},
      {"a stream of a scene view by the non-master", 2, Stream{3, {1.0f}}},
      {"destroying another player's object", 1, Destroy{2001}},
      {"creating with another player's view ids", 1, Instantiate{"Prefab/Player_Mul1", 2005, 1, {}, {}}},
      {"creating with view ids already in use", 2, Instantiate{"Prefab/Player_Mul2", 2001, 1, {}, {}}},
      {"creating with too many views", 1, Instantiate{"Prefab/Big", 1001, kMaxViewsPerObject + 1, {}, {}}},
      {"a call with too many arguments", 1, Rpc{5, "P1ScoreUp", Target::All, std::vector<Value>(kMaxArguments + 1, 0.0f)}},
      {"a call with an empty method name", 1, Rpc{5, "", Target::All, {}}},
      {"a call with an unknown target set", 1, Rpc{5, "StartGame", static_cast<Target>(9), {}}},
      {"a nickname past the limit", 1, SetNickname{std::string(kMaxNameBytes + 1, 'x')}},
      {"a message only the service sends", 1, JoinedRoom{}},
  };
  double now = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Peer 1 sends ten of the thirteen rows. Stepping the clock from 2 to 26 spreads its refusals
    // out, so they do not add up to a drop.
    service.SetNow(now += 2);  // slowly enough that nobody is dropped for it
    Say(c.from, c.message);
    // Reading the refusal also empties the sender's inbox, so the loop below can include the
    // sender.
    EXPECT_EQ(TakeOf<Refused>(c.from).size(), 1u);
    for (PeerId p : {1u, 2u, 3u, 4u}) EXPECT_TRUE(Take(p).empty()) << "peer " << p << " heard of it";
  }
  // The owner and the master may.
  Say(2, Stream{2001, {1.0f}});
  Say(1, Stream{3, {2.0f}});
  // Each stream reaches the other member: peer 1 gets the owner's, peer 2 the master's.
  EXPECT_EQ(TakeOf<StreamFrom>(1).size(), 1u);
  EXPECT_EQ(TakeOf<StreamFrom>(2).size(), 1u);
  EXPECT_EQ(link.channels[2].back(), Channel::Stream);
  Say(2, Destroy{2001});
  EXPECT_EQ(TakeOf<Destroyed>(1).size(), 1u);
  EXPECT_TRUE(Take(3).empty() && Take(4).empty());
}

TEST_F(Service, APeerThatKeepsBreakingRulesIsDroppedAndItsRoomGoesOn) {
  Meet({1, 2});
  // The four header bytes are in order, so decoding gets as far as the body, where two bytes are
  // too few for an Rpc.
  const std::vector<uint8_t> garbage{'A', 'R', kProtocolVersion, static_cast<uint8_t>(Op::Rpc), 1, 2};
  for (int i = 0; i < kRefusalsBeforeDrop - 1; ++i) service.Received(2, garbage);
  service.SetNow(kRefusalWindowSeconds + 1);
  // Again one fault short of the limit. A count that never expired would have dropped the peer
  // during this loop; the single frame after the check completes the limit within the new window.
  for (int i = 0; i < kRefusalsBeforeDrop - 1; ++i) service.Received(2, garbage);
  EXPECT_FALSE(link.dropped.count(2)) << "the first faults are out of the window";
  service.Received(2, garbage);
  EXPECT_TRUE(link.dropped.count(2));
  EXPECT_EQ(service.FindRoom("match")->playerCount(), 1);
  EXPECT_EQ(TakeOf<PlayerLeft>(1).size(), 1u);
  // A valid call to all, which would have reached peer 1 had the sender still been a member.
  service.Received(2, WireCodec::Encode(Rpc{5, "StartGame", Target::All, {}}));
  EXPECT_TRUE(Take(1).empty()) << "a dropped peer says nothing more";
}

TEST_F(Service, CreatingIsRefusedPastTheRoomLimitAndForBadOptions) {
  RecordingLink small;
  // A separate service, because the harness allows 100 rooms. Its link is declared first so that
  // it outlives the service that sends through it.
  RoomService limited(ServiceOptions{.appId = kAppId, .region = "kr", .maxRooms = 1, .roomNamePrefix = "r"}, small);
  for (PeerId p : {1u, 2u}) {
    limited.Connected(p);
    limited.Received(p, WireCodec::Encode(Hello{kAppId, ""}));
    limited.Received(p, WireCodec::Encode(CreateRoom{"", {}}));
  }
  auto& second = small.received[2];
  ASSERT_TRUE(std::holds_alternative<JoinFailed>(second.back()));
  EXPECT_EQ(std::get<JoinFailed>(second.back()).code, static_cast<int32_t>(JoinError::TooManyRooms));

  Connect(1);
  // The values just outside either end of the allowed range. Bad options are answered with
  // Refused, unlike the full service above, which answers with JoinFailed.
  for (int32_t max : {0, kMaxPlayersPerRoom + 1}) {
    Say(1, CreateRoom{"x", RoomOptions{max, true, true, true, {}}});
    EXPECT_EQ(TakeOf<Refused>(1).size(), 1u) << max;
  }
  Say(1, CreateRoom{"x", RoomOptions{2, true, true, true, Properties(kMaxProperties + 1, {"k", true})}});
  EXPECT_EQ(TakeOf<Refused>(1).size(), 1u);
  EXPECT_EQ(service.roomCount(), 0u);
}

}  // namespace
}  // namespace room::test

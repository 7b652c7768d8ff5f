#include "servers/room/NameServer.h"

#include <gtest/gtest.h>

namespace room::test {
namespace {

TEST(NameServer, AloneItNamesThisConnectionAndOnlyForItsRegion) {
  NameServer alone("kr");
  EXPECT_EQ(alone.MasterFor("kr", 0), std::optional<std::string>(""));
  EXPECT_EQ(alone.MasterFor("us", 0), std::nullopt);
}

TEST(NameServer, SpreadsNewRoomsButSendsPlayersWhereARoomWaits) {
  NameServer ns("kr");
  ns.AddRoomServer("10.0.0.1:5055");
  ns.AddRoomServer("10.0.0.2:5055");
  ns.Report("10.0.0.1:5055", {.rooms = 3, .waitingRooms = 0, .players = 6}, 0);
  ns.Report("10.0.0.2:5055", {.rooms = 1, .waitingRooms = 0, .players = 2}, 0);
  // Nobody waits anywhere: the emptier server gets the creator...
  EXPECT_EQ(ns.MasterFor("kr", 1), "10.0.0.2:5055");
  // ...and so does a second player arriving before that server reports the new room.
  ns.Report("10.0.0.1:5055", {.rooms = 3, .waitingRooms = 0, .players = 6}, 1.2);
  EXPECT_EQ(ns.MasterFor("kr", 1.5), "10.0.0.2:5055");
  // Once a room waits, players go there; once it is full, new rooms spread again.
  ns.Report("10.0.0.1:5055", {.rooms = 4, .waitingRooms = 1, .players = 7}, 2);
  EXPECT_EQ(ns.MasterFor("kr", 2.1), "10.0.0.1:5055");
  ns.Report("10.0.0.1:5055", {.rooms = 4, .waitingRooms = 0, .players = 8}, 3);
  ns.Report("10.0.0.2:5055", {.rooms = 5, .waitingRooms = 0, .players = 10}, 3);
  EXPECT_EQ(ns.MasterFor("kr", 3.1), "10.0.0.1:5055");
}

TEST(NameServer, AWouldBeCreatorIsForgottenWhenItsServerNeverShowsTheRoom) {
  NameServer ns("kr");
  ns.AddRoomServer("a:1");
  ns.AddRoomServer("b:1");
  ns.Report("a:1", {.rooms = 2, .waitingRooms = 0, .players = 4}, 0);
  ns.Report("b:1", {.rooms = 3, .waitingRooms = 0, .players = 6}, 0);
  EXPECT_EQ(ns.MasterFor("kr", 1), "a:1");
  ns.Report("b:1", {.rooms = 1, .waitingRooms = 0, .players = 2}, 1.5);
  EXPECT_EQ(ns.MasterFor("kr", 2), "a:1") << "the creator sent there may still be on its way";
  EXPECT_EQ(ns.MasterFor("kr", 10), "b:1") << "it never showed; the emptier server gets the next";
}

}  // namespace
}  // namespace room::test

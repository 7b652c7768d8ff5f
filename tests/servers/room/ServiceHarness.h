#pragma once
// The room service with a recording link: each peer's received messages, decoded, and who was
// dropped. Peers are numbered by the test.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "servers/room/RoomService.h"
#include "servers/room/WireCodec.h"

namespace room::test {

inline constexpr const char* kAppId = "archery-test-app";

class RecordingLink final : public PeerLink {
 public:
  std::map<PeerId, std::vector<Message>> received;
  std::map<PeerId, std::vector<Channel>> channels;
  std::set<PeerId> dropped;

  void Send(PeerId peer, Channel channel, std::span<const uint8_t> frame) override {
    Decoded d = WireCodec::Decode(frame);
    ASSERT_TRUE(d.message) << "the service sent a frame it cannot read back: " << d.error;
    received[peer].push_back(*d.message);
    channels[peer].push_back(channel);
  }
  void Drop(PeerId peer) override { dropped.insert(peer); }
};

struct ServiceHarness {
  RecordingLink link;
  RoomService service{ServiceOptions{.appId = kAppId, .region = "kr", .maxRooms = 100, .roomNamePrefix = "room"}, link};

  void Say(PeerId peer, const Message& m) { service.Received(peer, WireCodec::Encode(m)); }
  void Connect(PeerId peer, std::string nickname = "") {
    service.Connected(peer);
    Say(peer, Hello{kAppId, std::move(nickname)});
  }
  // Everything the peer got since the last call.
  std::vector<Message> Take(PeerId peer) {
    std::vector<Message> out;
    out.swap(link.received[peer]);
    return out;
  }
  template <class M>
  std::vector<M> TakeOf(PeerId peer) {
    std::vector<M> out;
    for (Message& m : Take(peer))
      if (auto* x = std::get_if<M>(&m)) out.push_back(std::move(*x));
    return out;
  }
  // Connected, in the lobby, and in a room: the first peer creates `name`, the others join it.
  void Meet(std::vector<PeerId> peers, RoomOptions options = {}, std::string name = "match") {
    for (size_t i = 0; i < peers.size(); ++i) {
      Connect(peers[i], "P" + std::to_string(peers[i]));
      Say(peers[i], JoinLobby{"com.Corvane.Test"});
      if (i == 0)
        Say(peers[i], CreateRoom{name, options});
      else
        Say(peers[i], JoinRoom{name});
    }
    for (PeerId p : peers) Take(p);
  }
};

}  // namespace room::test

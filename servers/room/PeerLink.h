#pragma once
// How the room service reaches its peers: a transport (the loopback, the UDP server) implements it.
// The bytes handed to Send are only borrowed for the call.
#include <cstdint>
#include <span>

#include "servers/room/Message.h"
#include "servers/room/Room.h"

namespace room {

class PeerLink {
 public:
  virtual ~PeerLink() = default;
  virtual void Send(PeerId peer, Channel channel, std::span<const uint8_t> frame) = 0;
  // Ends the connection after what was already sent; the service forgets the peer itself.
  virtual void Drop(PeerId peer) = 0;
};

}  // namespace room

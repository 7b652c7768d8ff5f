#pragma once
// "HOST:PORT" as both ends of the UDP transport write it, the one-time start of ENet, and how
// either end puts a frame on a peer's channel.
#include <enet/enet.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "servers/room/Message.h"

namespace room {

struct HostPort {
  std::string host;
  uint16_t port = 0;
};

// Port 0 is allowed (the system picks one) only where `allowAnyPort` says so.
std::optional<HostPort> ParseHostPort(std::string_view text, bool allowAnyPort = false);
// Resolves the host; false (and nothing changed) when it cannot be resolved.
bool ToEnetAddress(const HostPort& hp, ENetAddress& out);
// Starts ENet once for the process; false when it cannot start.
bool StartEnet();
// Queues `frame` for `peer`, reliable and ordered or unreliable and sequenced as `channel` is; a
// packet ENet does not take is freed here.
void SendFrame(ENetPeer* peer, Channel channel, std::span<const uint8_t> frame);

}  // namespace room

#pragma once
// "HOST:PORT" as both ends of the UDP transport write it, and the one-time start of ENet.
#include <enet/enet.h>

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace room

/*
 * Turns address text into an ENet address in two steps, parsing and then resolving, and holds the
 * start-up and send helpers the ENet server relies on.
 */
#include "servers/room/EnetAddress.h"

#include <charconv>
#include <cstdlib>

namespace room {

std::optional<HostPort> ParseHostPort(std::string_view text, bool allowAnyPort) {
  // The last colon divides host from port, so "::1:5055" gives host "::1" and port 5055.
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view port = text.substr(colon + 1);
  unsigned value = 0;
  auto [end, err] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The number must fill the rest of the text: "host:50x" and "host:" both fail.
  if (err != std::errc() || end != port.data() + port.size() || value > 65535 || (value == 0 && !allowAnyPort))
    return std::nullopt;
  return HostPort{std::string(text.substr(0, colon)), static_cast<uint16_t>(value)};
}

bool ToEnetAddress(const HostPort& hp, ENetAddress& out) {
  ENetAddress address{};
  if (enet_address_set_host(&address, hp.host.c_str()) != 0) return false;
  address.port = hp.port;
  out = address;
  return true;
}

bool StartEnet() {
  // The initialiser runs once even if threads race, and a failure is remembered, not retried.
  static const bool started = [] {
    if (enet_initialize() != 0) return false;
    std::atexit(enet_deinitialize);
    return true;
  }();
  return started;
}

void SendFrame(ENetPeer* peer, Channel channel, std::span<const uint8_t> frame) {
  const uint32_t flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), flags);
  if (enet_peer_send(peer, static_cast<uint8_t>(channel), packet) != 0) enet_packet_destroy(packet);
}

}  // namespace room

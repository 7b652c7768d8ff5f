/*
 * Carries frames over a single ENet peer. Open only starts a connection; it stands once Poll sees
 * the connect event, and until then Send drops what it is given. Faults met in Open are queued and
 * leave the next Poll as Closed events, so a caller learns of failure in the same place as of a
 * lost link.
 */
#include "engine/net/EnetTransport.h"

#include "engine/core/Log.h"
#include "servers/room/EnetAddress.h"

namespace engine {

EnetTransport::~EnetTransport() { Close(); }

void EnetTransport::Fail(std::string reason) {
  Log::Errorf("Multiplayer link: {}", reason);
  early_.push_back({TransportEvent::Kind::Closed, {}, std::move(reason)});
}

void EnetTransport::Open(const std::string& address) {
  Close();
  auto hp = room::ParseHostPort(address);
  if (!hp) return Fail("the service address \"" + address + "\" is not HOST:PORT");
  ENetAddress target{};
  if (!room::StartEnet() || !room::ToEnetAddress(*hp, target))
    return Fail("cannot resolve the service address \"" + address + "\"");
  // A null address makes a client host that takes no incoming connections, and the zeros leave
  // bandwidth unlimited.
  host_ = enet_host_create(nullptr, 1, 2, 0, 0);
  if (!host_) return Fail("cannot open a UDP socket");
  peer_ = enet_host_connect(host_, &target, 2, 0);
  if (!peer_) {
    enet_host_destroy(host_);
    host_ = nullptr;
    return Fail("cannot start a connection to " + address);
  }
}

void EnetTransport::Send(room::Channel channel, std::vector<uint8_t> frame) {
  if (peer_ && connected_) room::SendFrame(peer_, channel, frame);
}

void EnetTransport::Flush() {
  if (host_) enet_host_flush(host_);
}

void EnetTransport::Close() {
  if (!host_) return;
  if (peer_ && connected_) {
    enet_peer_disconnect(peer_, 0);
    // The disconnect is only queued by the call above; the flush puts it on the wire before the
    // host is destroyed.
    enet_host_flush(host_);
  }
  enet_host_destroy(host_);
  host_ = nullptr;
  peer_ = nullptr;
  connected_ = false;
}

void EnetTransport::Poll(std::vector<TransportEvent>& out) {
  for (auto& e : early_) out.push_back(std::move(e));
  early_.clear();
  if (!host_) return;
  ENetEvent event;
  // The host is tested again each round because the disconnect case destroys it inside the loop.
  while (host_ && enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        connected_ = true;
        out.push_back({TransportEvent::Kind::Connected, {}, {}});
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        out.push_back({TransportEvent::Kind::Received,
                       {event.packet->data, event.packet->data + event.packet->dataLength}, {}});
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // connected_ still has its value from before this event, which tells a lost connection
        // from one that never came up.
        out.push_back({TransportEvent::Kind::Closed, {}, connected_ ? "the connection ended" : "the service did not answer"});
        peer_ = nullptr;
        connected_ = false;
        enet_host_destroy(host_);
        host_ = nullptr;
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
}

}  // namespace engine

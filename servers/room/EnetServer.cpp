/*
 * Drives the room service from one ENet host: each pass of Run sets the service's clock, polls the
 * linked room servers when due and hands ENet's events to Handle. Events on a room server link
 * feed the name server, while the others become Connected, Received and Disconnected calls on the
 * service, which answers through Send and Drop. A client's id is kept in peers_ and in its ENet
 * peer's data pointer, where null marks a peer the service no longer knows. Bind must succeed
 * before Run, which uses the host it creates.
 */
#include "servers/room/EnetServer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "servers/room/WireCodec.h"

namespace room {

namespace {
constexpr double kStatusPollSeconds = 0.5;
constexpr uint32_t kServiceWaitMs = 1;
constexpr int kSocketBufferBytes = 8 * 1024 * 1024;

// Ids are handed out from 1, which leaves a null data pointer free to mean no client.
PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data)); }
}  // namespace

// serviceOptions_ is declared before service_, so it is copied before the argument is moved from.
EnetServer::EnetServer(ServiceOptions service, EnetServerOptions options)
    : serviceOptions_(service), options_(std::move(options)), service_(std::move(service), *this) {
  for (const std::string& address : options_.roomServers) {
    service_.nameServer().AddRoomServer(address);
    RoomServerLink link{address, {}, nullptr, false};
    auto hp = ParseHostPort(address);
    if (!hp || !StartEnet() || !ToEnetAddress(*hp, link.target))
      throw std::runtime_error("room server \"" + address + "\" is not a reachable HOST:PORT");
    links_.push_back(link);
  }
}

EnetServer::~EnetServer() {
  if (host_) enet_host_destroy(host_);
}

uint16_t EnetServer::Bind() {
  if (!StartEnet()) throw std::runtime_error("ENet did not start");
  ENetAddress address{};
  if (!ToEnetAddress(options_.listen, address))
    throw std::runtime_error("cannot resolve the listen host \"" + options_.listen.host + "\"");
  // Room server links use peer slots of the same host, so they are added before the ceiling
  // applies: 4095 clients and 2 links still give 4095 slots.
  size_t peers = std::min<size_t>(options_.maxPeers + links_.size(), ENET_PROTOCOL_MAXIMUM_PEER_ID);
  host_ = enet_host_create(&address, peers, 2, 0, 0);
  if (!host_) throw std::runtime_error("cannot listen on UDP " + options_.listen.host + ":" +
                                       std::to_string(options_.listen.port));
  // Thousands of peers send in bursts; the kernel trims this to what it allows.
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
  return host_->address.port;
}

double EnetServer::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void EnetServer::Run() {
  double lastPoll = 0;
  while (!stop_) {
    service_.SetNow(Now());
    if (!links_.empty() && Now() - lastPoll >= kStatusPollSeconds) {
      lastPoll = Now();
      PollRoomServers();
    }
    ENetEvent event;
    // Wait for the first event, then take all that came with it before ENet sends again.
    int got = enet_host_service(host_, &event, kServiceWaitMs);
    while (got > 0) {
      Handle(event);
      got = enet_host_check_events(host_, &event);
    }
    if (got < 0) spdlog::error("the UDP socket failed; going on");
  }
  // Tell every client before going, so none waits for a time-out.
  for (auto& [id, peer] : peers_) enet_peer_disconnect(peer, 0);
  // No service call follows, so the queued disconnects go out here or not at all.
  enet_host_flush(host_);
}

void EnetServer::Handle(const ENetEvent& event) {
  if (RoomServerLink* link = LinkOf(event.peer)) {
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      link->connected = true;
      // The far service refuses anything before Hello, so this goes ahead of the first status
      // query.
      SendFrame(link->peer, Channel::Reliable, WireCodec::Encode(Hello{serviceOptions_.appId, "name server"}));
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      // Other replies, such as the Welcome that answers our Hello, are decoded and ignored.
      Decoded d = WireCodec::Decode({event.packet->data, event.packet->dataLength});
      if (d.message && std::holds_alternative<Status>(*d.message))
        service_.nameServer().Report(link->address, std::get<Status>(*d.message), Now());
      enet_packet_destroy(event.packet);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      if (link->connected) spdlog::warn("lost the link to room server {}", link->address);
      // A null peer makes the next poll connect again. ENet also reports a failed attempt as a
      // disconnect, so that case is retried too.
      link->peer = nullptr;
      link->connected = false;
    }
    return;
  }
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      PeerId id = nextPeer_++;
      event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
      peers_[id] = event.peer;
      char host[64] = "?";
      enet_address_get_host_ip(&event.peer->address, host, sizeof host);
      spdlog::info("peer {}: connection from {}:{}", id, host, event.peer->address.port);
      service_.Connected(id);
      break;
    }
    case ENET_EVENT_TYPE_RECEIVE:
      // Frames that still arrive from a dropped peer find data null and are discarded, but their
      // packet is freed all the same.
      if (event.peer->data) service_.Received(IdOf(event.peer), {event.packet->data, event.packet->dataLength});
      enet_packet_destroy(event.packet);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      if (event.peer->data) {
        PeerId id = IdOf(event.peer);
        peers_.erase(id);
        event.peer->data = nullptr;
        service_.Disconnected(id);
      }
      break;
    case ENET_EVENT_TYPE_NONE: break;
  }
}

void EnetServer::PollRoomServers() {
  std::vector<uint8_t> query = WireCodec::Encode(StatusQuery{});
  for (RoomServerLink& link : links_) {
    if (!link.peer) {
      // The link is not queried until its connect event arrives. If ENet has no free peer the
      // result is null, and the next poll tries again.
      link.peer = enet_host_connect(host_, &link.target, 2, 0);
      continue;
    }
    if (link.connected) SendFrame(link.peer, Channel::Reliable, query);
  }
}

EnetServer::RoomServerLink* EnetServer::LinkOf(const ENetPeer* peer) {
  for (RoomServerLink& link : links_)
    if (link.peer == peer) return &link;
  return nullptr;
}

void EnetServer::Send(PeerId id, Channel channel, std::span<const uint8_t> frame) {
  auto it = peers_.find(id);
  if (it != peers_.end()) SendFrame(it->second, channel, frame);
}

void EnetServer::Drop(PeerId id) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  // With data cleared, the disconnect event that comes later does not report this peer to the
  // service again.
  it->second->data = nullptr;
  enet_peer_disconnect_later(it->second, 0);
  peers_.erase(it);
}

}  // namespace room

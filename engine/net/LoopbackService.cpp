/*
 * Passes frames between an in-process room service and its clients' transports, found by peer id.
 * Advance moves the shared clock and lets the transports' frames travel to the service, whose
 * answers come back through Send and Drop.
 */
#include "engine/net/LoopbackService.h"

#include <algorithm>
#include <vector>

#include "engine/net/LoopbackTransport.h"

namespace engine {

room::PeerId LoopbackService::Attach(LoopbackTransport& transport) {
  room::PeerId peer = nextPeer_++;
  // Registered first, so anything the service sends during Connected finds its transport.
  transports_[peer] = &transport;
  service_.Connected(peer);
  return peer;
}

void LoopbackService::Detach(room::PeerId peer) {
  if (transports_.erase(peer)) service_.Disconnected(peer);
}

double LoopbackService::Advance(double seconds) {
  // Time never runs back: a client at 4.0 s after another has reached 5.0 s is given 5.0.
  now_ = std::max(now_, seconds);
  if (advancing_) return now_;
  advancing_ = true;
  // A frame handed over may make the service drop or detach any peer, so each is looked up anew.
  std::vector<room::PeerId> peers;
  for (const auto& [peer, transport] : transports_) peers.push_back(peer);
  for (room::PeerId peer : peers)
    if (auto it = transports_.find(peer); it != transports_.end()) it->second->Travel(now_);
  advancing_ = false;
  return now_;
}

void LoopbackService::Send(room::PeerId peer, room::Channel channel, std::span<const uint8_t> frame) {
  if (auto it = transports_.find(peer); it != transports_.end()) it->second->Deliver(channel, frame);
}

void LoopbackService::Drop(room::PeerId peer) {
  auto it = transports_.find(peer);
  if (it == transports_.end()) return;
  LoopbackTransport* transport = it->second;
  // Erased before the transport hears of it, so a later Detach finds nothing and reports no second
  // departure.
  transports_.erase(it);
  transport->Dropped();
}

}  // namespace engine

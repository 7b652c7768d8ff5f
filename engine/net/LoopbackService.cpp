#include "engine/net/LoopbackService.h"

#include "engine/net/LoopbackTransport.h"

namespace engine {

room::PeerId LoopbackService::Attach(LoopbackTransport& transport) {
  room::PeerId peer = nextPeer_++;
  transports_[peer] = &transport;
  service_.Connected(peer);
  return peer;
}

void LoopbackService::Detach(room::PeerId peer) {
  if (transports_.erase(peer)) service_.Disconnected(peer);
}

void LoopbackService::Send(room::PeerId peer, room::Channel channel, std::span<const uint8_t> frame) {
  if (auto it = transports_.find(peer); it != transports_.end()) it->second->Deliver(channel, frame);
}

void LoopbackService::Drop(room::PeerId peer) {
  auto it = transports_.find(peer);
  if (it == transports_.end()) return;
  LoopbackTransport* transport = it->second;
  transports_.erase(it);
  transport->Dropped();
}

}  // namespace engine

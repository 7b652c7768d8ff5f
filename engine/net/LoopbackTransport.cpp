#include "engine/net/LoopbackTransport.h"

namespace engine {

void LoopbackTransport::Open(const std::string&) {
  Close();
  peer_ = service_->Attach(*this);
  incoming_.push_back({TransportEvent::Kind::Connected, {}, {}});
}

void LoopbackTransport::Send(room::Channel, std::vector<uint8_t> frame) {
  if (peer_) outgoing_.push_back(std::move(frame));
}

void LoopbackTransport::Flush() {
  std::vector<std::vector<uint8_t>> frames;
  frames.swap(outgoing_);
  // The service may drop this peer halfway; what follows is then lost, as on a real link.
  for (const auto& frame : frames)
    if (peer_) service_->service().Received(peer_, frame);
}

void LoopbackTransport::Close() {
  if (!peer_) return;
  Flush();
  room::PeerId peer = peer_;
  peer_ = 0;
  incoming_.clear();
  service_->Detach(peer);
}

void LoopbackTransport::Poll(std::vector<TransportEvent>& out) {
  for (auto& e : incoming_) out.push_back(std::move(e));
  incoming_.clear();
}

void LoopbackTransport::Deliver(std::span<const uint8_t> frame) {
  incoming_.push_back({TransportEvent::Kind::Received, {frame.begin(), frame.end()}, {}});
}

void LoopbackTransport::Dropped() {
  peer_ = 0;
  outgoing_.clear();
  incoming_.push_back({TransportEvent::Kind::Closed, {}, "the service ended the connection"});
}

}  // namespace engine

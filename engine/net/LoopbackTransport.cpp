#include "engine/net/LoopbackTransport.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

bool LoopbackTransport::SetConditions(const NetworkConditions& conditions) {
  if (std::string fault = conditions.Fault(); !fault.empty() || !clock_) {
    Log::Errorf("Multiplayer link: conditions with {} cannot be kept; the link stays as it is",
                fault.empty() ? "no clock" : fault);
    return false;
  }
  if (!link_) link_ = std::make_unique<Link>(conditions.seed);
  link_->up.SetConditions(conditions);
  link_->down.SetConditions(conditions);
  service_->KeepTime();
  const double own = clock_();
  const double now = service_->Advance(own);
  link_->cutAt.reset();
  if (conditions.cutAtSeconds) link_->cutAt = *conditions.cutAtSeconds - own + now;
  return true;
}

double LoopbackTransport::Now() { return service_->Advance(clock_()); }

void LoopbackTransport::Open(const std::string&) {
  Close();
  if (link_) {
    link_->up.Clear();
    link_->down.Clear();
    link_->closedAt.reset();
  }
  peer_ = service_->Attach(*this);
  incoming_.push_back({TransportEvent::Kind::Connected, {}, {}});
}

void LoopbackTransport::Send(room::Channel channel, std::vector<uint8_t> frame) {
  if (peer_) outgoing_.emplace_back(channel, std::move(frame));
}

void LoopbackTransport::Flush() {
  std::vector<std::pair<room::Channel, std::vector<uint8_t>>> frames;
  frames.swap(outgoing_);
  if (!link_) {
    // The service may drop this peer halfway; what follows is then lost, as on a real link.
    for (const auto& frame : frames)
      if (peer_) service_->service().Received(peer_, frame.second);
    return;
  }
  const double now = Now();
  for (auto& [channel, frame] : frames)
    if (peer_) link_->up.Push(now, channel, std::move(frame));
  Travel(now);
}

// A deliberate close loses nothing said before it: what is still on the way reaches the service
// first, ahead of its time, since this end goes away now.
void LoopbackTransport::Close() {
  if (!peer_) return;
  if (link_) {
    const double now = Now();
    for (auto& [channel, frame] : std::exchange(outgoing_, {})) link_->up.Push(now, channel, std::move(frame));
    HandUp(FramesInFlight::kNever);
    link_->down.Clear();
    link_->closedAt.reset();
  } else {
    Flush();
  }
  room::PeerId peer = std::exchange(peer_, 0);
  incoming_.clear();
  if (peer) service_->Detach(peer);
}

void LoopbackTransport::Poll(std::vector<TransportEvent>& out) {
  KeepServiceTime();
  if (link_) {
    const double now = Now();
    TakeDown(now);
    if (link_->closedAt && now >= *link_->closedAt) {
      link_->down.Clear();
      link_->closedAt.reset();
      EndedByService();
    }
  }
  for (auto& e : incoming_) out.push_back(std::move(e));
  incoming_.clear();
}

// A direct client's world moves the wire's time on too, since its peers' frames travel on it.
void LoopbackTransport::KeepServiceTime() {
  if (!link_ && clock_ && service_->keepsTime()) service_->Advance(clock_());
}

void LoopbackTransport::Deliver(room::Channel channel, std::span<const uint8_t> frame) {
  if (link_)
    link_->down.Push(service_->now(), channel, {frame.begin(), frame.end()});
  else
    Received(frame);
}

void LoopbackTransport::Received(std::span<const uint8_t> frame) {
  incoming_.push_back({TransportEvent::Kind::Received, {frame.begin(), frame.end()}, {}});
}

void LoopbackTransport::Dropped() {
  peer_ = 0;
  outgoing_.clear();
  if (!link_) return EndedByService();
  // The service's last words are still on the way; the end arrives behind them.
  link_->up.Clear();
  link_->closedAt = std::max(service_->now(), link_->down.lastReliableArrival());
}

void LoopbackTransport::EndedByService() {
  incoming_.push_back({TransportEvent::Kind::Closed, {}, "the service ended the connection"});
}

void LoopbackTransport::Travel(double now) {
  if (!link_ || !peer_) return;
  const bool cutNow = link_->cutAt && now >= *link_->cutAt;
  HandUp(cutNow ? *link_->cutAt : now);
  if (cutNow && peer_) Cut();
}

void LoopbackTransport::HandUp(double until) {
  // The service may drop this peer halfway; what follows is then lost, as on a real link.
  while (peer_) {
    std::optional<FramesInFlight::Frame> frame = link_->up.PopArrived(until);
    if (!frame) return;
    service_->service().Received(peer_, frame->bytes);
  }
}

void LoopbackTransport::TakeDown(double until) {
  while (std::optional<FramesInFlight::Frame> frame = link_->down.PopArrived(until)) Received(frame->bytes);
}

// A dead link is found out the way the UDP client and server find it: both ends time out, the
// service forgets the peer (and tells its room), the client hears that its connection ended,
// at its next poll. The cut ends this one connection; one opened later is a new link.
void LoopbackTransport::Cut() {
  const double cutAt = *std::exchange(link_->cutAt, std::nullopt);
  Log::Infof("Multiplayer link: cut at {:.3f} s", cutAt);
  link_->up.Clear();
  TakeDown(cutAt);
  link_->down.Clear();
  outgoing_.clear();
  room::PeerId peer = std::exchange(peer_, 0);
  service_->Detach(peer);
  incoming_.push_back({TransportEvent::Kind::Closed, {}, "the connection ended"});
}

}  // namespace engine

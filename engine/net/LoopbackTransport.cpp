#include "engine/net/LoopbackTransport.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

bool LoopbackTransport::SetConditions(const NetworkConditions& conditions, std::function<double()> clock) {
  if (std::string fault = conditions.Fault(); !fault.empty() || !clock) {
    Log::Errorf("Multiplayer link: conditions with {} cannot be kept; the link stays as it is",
                fault.empty() ? "no clock" : fault);
    return false;
  }
  if (!link_) link_ = std::make_unique<Link>(conditions.seed);
  link_->conditions = conditions;
  link_->clock = std::move(clock);
  link_->up.SetConditions(conditions);
  link_->down.SetConditions(conditions);
  return true;
}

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
  const double now = link_->clock();
  for (auto& [channel, frame] : frames)
    if (peer_) link_->up.Push(now, channel, std::move(frame));
  Advance(now);
}

// A deliberate close loses nothing said before it: what is still on the way reaches the service
// first, ahead of its time, since this end goes away now.
void LoopbackTransport::Close() {
  if (!peer_) return;
  if (link_) {
    const double now = link_->clock();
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
  if (link_) Advance(link_->clock());
  for (auto& e : incoming_) out.push_back(std::move(e));
  incoming_.clear();
}

void LoopbackTransport::Deliver(room::Channel channel, std::span<const uint8_t> frame) {
  if (link_)
    link_->down.Push(link_->clock(), channel, {frame.begin(), frame.end()});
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
  link_->closedAt = std::max(link_->clock(), link_->down.lastReliableArrival());
}

void LoopbackTransport::EndedByService() {
  incoming_.push_back({TransportEvent::Kind::Closed, {}, "the service ended the connection"});
}

// Everything due by `now` arrives, unless the link died before: then only what arrived by then.
void LoopbackTransport::Advance(double now) {
  const std::optional<double> cut = link_->conditions.cutAtSeconds;
  const bool cutNow = cut && peer_ && now >= *cut;
  const double until = cutNow ? *cut : now;
  HandUp(until);
  TakeDown(until);
  if (cutNow) Cut();
  if (link_->closedAt && now >= *link_->closedAt) {
    TakeDown(*link_->closedAt);
    link_->down.Clear();
    link_->closedAt.reset();
    EndedByService();
  }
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
// service forgets the peer (and tells its room), the client hears that its connection ended. The
// cut ends this one connection; one opened later is a new link.
void LoopbackTransport::Cut() {
  Log::Infof("Multiplayer link: cut at {} s", *link_->conditions.cutAtSeconds);
  link_->conditions.cutAtSeconds.reset();
  link_->up.Clear();
  link_->down.Clear();
  outgoing_.clear();
  room::PeerId peer = std::exchange(peer_, 0);
  service_->Detach(peer);
  incoming_.push_back({TransportEvent::Kind::Closed, {}, "the connection ended"});
}

}  // namespace engine

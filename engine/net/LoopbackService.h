#pragma once
// The room service in this process, for tests and a local match: every world that is handed the
// same LoopbackService meets the others in it, each through a client of its own. All of it runs
// on the one thread that steps those worlds.
#include <memory>
#include <unordered_map>

#include "servers/room/PeerLink.h"
#include "servers/room/RoomService.h"

namespace engine {

class LoopbackTransport;

class LoopbackService final : public room::PeerLink {
 public:
  explicit LoopbackService(room::ServiceOptions options) : service_(std::move(options), *this) {}

  room::RoomService& service() { return service_; }

  // Called by the transports.
  room::PeerId Attach(LoopbackTransport& transport);
  void Detach(room::PeerId peer);
  // A conditioned client's world has reached `seconds`: the service's time moves on to the latest
  // any has reached, and what every client sent travels on that time, whether or not the
  // client's own world is still being stepped, as packets on a wire do. Returns that time.
  double Advance(double seconds);
  double now() const { return now_; }
  // From the first client with conditions on, every client's world moves the service's time.
  void KeepTime() { keepsTime_ = true; }
  bool keepsTime() const { return keepsTime_; }

  void Send(room::PeerId peer, room::Channel channel, std::span<const uint8_t> frame) override;
  void Drop(room::PeerId peer) override;

 private:
  room::RoomService service_;
  std::unordered_map<room::PeerId, LoopbackTransport*> transports_;
  room::PeerId nextPeer_ = 1;
  double now_ = 0;
  bool keepsTime_ = false;
  bool advancing_ = false;  // frames handed over make the service answer, which must not hand over more
};

}  // namespace engine

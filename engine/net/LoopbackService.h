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

  void Send(room::PeerId peer, room::Channel channel, std::span<const uint8_t> frame) override;
  void Drop(room::PeerId peer) override;

 private:
  room::RoomService service_;
  std::unordered_map<room::PeerId, LoopbackTransport*> transports_;
  room::PeerId nextPeer_ = 1;
};

}  // namespace engine

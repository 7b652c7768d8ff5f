#pragma once
// A client's end of the in-process room service. Frames reach the service on Flush and the
// service's answers wait in this transport until the next Poll. Given network conditions, the
// frames of both directions travel through a FramesInFlight each, timed by the clock of the
// world that owns the transport; without them nothing stands between client and service.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/net/FramesInFlight.h"
#include "engine/net/LoopbackService.h"
#include "engine/net/NetworkConditions.h"
#include "engine/net/Transport.h"

namespace engine {

class LoopbackTransport final : public Transport {
 public:
  explicit LoopbackTransport(std::shared_ptr<LoopbackService> service) : service_(std::move(service)) {}
  ~LoopbackTransport() override { Close(); }

  // From now on; frames already on the way keep the delays they drew. `clock` gives the owning
  // world's seconds. Faulty conditions are logged and change nothing (false).
  bool SetConditions(const NetworkConditions& conditions, std::function<double()> clock);

  void Open(const std::string& address) override;
  void Send(room::Channel channel, std::vector<uint8_t> frame) override;
  void Flush() override;
  void Close() override;
  void Poll(std::vector<TransportEvent>& out) override;

  // Called by the service.
  void Deliver(room::Channel channel, std::span<const uint8_t> frame);
  void Dropped();

 private:
  struct Link {
    explicit Link(uint64_t seed) : up(seed * 2 + 1), down(seed * 2 + 2) {}
    NetworkConditions conditions;
    std::function<double()> clock;
    FramesInFlight up, down;
    std::optional<double> closedAt;  // the service dropped this client; its last frames arrive by then
  };

  void Advance(double now);
  void HandUp(double until);
  void TakeDown(double until);
  void Cut();
  void Received(std::span<const uint8_t> frame);
  void EndedByService();

  std::shared_ptr<LoopbackService> service_;
  room::PeerId peer_ = 0;
  std::vector<std::pair<room::Channel, std::vector<uint8_t>>> outgoing_;
  std::vector<TransportEvent> incoming_;
  std::unique_ptr<Link> link_;
};

}  // namespace engine

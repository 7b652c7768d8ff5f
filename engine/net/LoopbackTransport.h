#pragma once
// A client's end of the in-process room service. Frames reach the service on Flush and the
// service's answers wait in this transport until the next Poll. Given network conditions, the
// frames of both directions travel through a FramesInFlight each, on the service's time: the
// latest that the clock of any conditioned client's world has shown it, so worlds stepped
// together share one time and a world that stops stepping does not stop the wire. Without
// conditions nothing stands between client and service.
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
  // `clock` gives the owning world's seconds; without one the link keeps no conditions.
  explicit LoopbackTransport(std::shared_ptr<LoopbackService> service, std::function<double()> clock = {})
      : service_(std::move(service)), clock_(std::move(clock)) {}
  ~LoopbackTransport() override { Close(); }

  // From now on; frames already on the way keep the delays they drew. Faulty conditions are
  // logged and change nothing (false).
  bool SetConditions(const NetworkConditions& conditions);

  void Open(const std::string& address) override;
  void Send(room::Channel channel, std::vector<uint8_t> frame) override;
  void Flush() override;
  void Close() override;
  void Poll(std::vector<TransportEvent>& out) override;

  // Called by the service.
  void Deliver(room::Channel channel, std::span<const uint8_t> frame);
  void Dropped();
  // The service's clock has reached `now`: what this client sent and what has arrived by then
  // reaches the service, or the link dies if its time has come.
  void Travel(double now);

 private:
  // Its times are the service's.
  struct Link {
    explicit Link(uint64_t seed) : up(seed * 2 + 1), down(seed * 2 + 2) {}
    FramesInFlight up, down;
    std::optional<double> cutAt;
    std::optional<double> closedAt;  // the service dropped this client; its last frames arrive by then
  };

  double Now();
  void KeepServiceTime();
  void HandUp(double until);
  void TakeDown(double until);
  void Cut();
  void Received(std::span<const uint8_t> frame);
  void EndedByService();

  std::shared_ptr<LoopbackService> service_;
  std::function<double()> clock_;
  room::PeerId peer_ = 0;
  std::vector<std::pair<room::Channel, std::vector<uint8_t>>> outgoing_;
  std::vector<TransportEvent> incoming_;
  std::unique_ptr<Link> link_;
};

}  // namespace engine

#pragma once
// A client's end of the in-process room service. Frames reach the service on Flush and the
// service's answers wait in this transport until the next Poll.
#include <memory>

#include "engine/net/LoopbackService.h"
#include "engine/net/Transport.h"

namespace engine {

class LoopbackTransport final : public Transport {
 public:
  explicit LoopbackTransport(std::shared_ptr<LoopbackService> service) : service_(std::move(service)) {}
  ~LoopbackTransport() override { Close(); }

  void Open(const std::string& address) override;
  void Send(room::Channel channel, std::vector<uint8_t> frame) override;
  void Flush() override;
  void Close() override;
  void Poll(std::vector<TransportEvent>& out) override;

  // Called by the service.
  void Deliver(std::span<const uint8_t> frame);
  void Dropped();

 private:
  std::shared_ptr<LoopbackService> service_;
  room::PeerId peer_ = 0;
  std::vector<std::vector<uint8_t>> outgoing_;
  std::vector<TransportEvent> incoming_;
};

}  // namespace engine

#pragma once
// The client's UDP link to a room server: one ENet host with one peer and two channels, reliable
// and ordered for calls and room events, unreliable and sequenced for view streams. Polled by the
// session on the main thread; ENet runs no thread of its own.
#include <enet/enet.h>

#include "engine/net/Transport.h"

namespace engine {

class EnetTransport final : public Transport {
 public:
  EnetTransport() = default;
  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  void Open(const std::string& address) override;
  void Send(room::Channel channel, std::vector<uint8_t> frame) override;
  void Flush() override;
  void Close() override;
  void Poll(std::vector<TransportEvent>& out) override;

 private:
  void Fail(std::string reason);

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  std::vector<TransportEvent> early_;  // faults found before the next poll
};

}  // namespace engine

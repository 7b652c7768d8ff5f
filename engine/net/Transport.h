#pragma once
// What carries the client's frames to the room service: the in-process loopback or UDP (ENet).
// Sends are queued until Flush; events wait until Poll, which the session calls once a frame, so
// nothing of the service ever runs in the middle of game code.
#include <cstdint>
#include <string>
#include <vector>

#include "servers/room/Message.h"

namespace engine {

struct TransportEvent {
  enum class Kind { Connected, Received, Closed } kind;
  std::vector<uint8_t> frame;  // Received
  std::string reason;          // Closed
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Connects to "HOST:PORT", closing any connection first; Connected or Closed follows.
  virtual void Open(const std::string& address) = 0;
  virtual void Send(room::Channel channel, std::vector<uint8_t> frame) = 0;
  virtual void Flush() = 0;
  // Sends what is queued, then ends the connection; no Closed event follows.
  virtual void Close() = 0;
  virtual void Poll(std::vector<TransportEvent>& out) = 0;
};

}  // namespace engine

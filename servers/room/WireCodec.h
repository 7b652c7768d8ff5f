#pragma once
// The one encoder and decoder of the room protocol. A frame is "AR", the protocol version, the
// message kind, then the kind's fields in their listed order: integers and floats little-endian,
// texts and lists with a 16-bit length, each value with a one-byte kind. The decoder reads
// untrusted bytes: every length is checked against what is left and against the limits, and
// anything else in a frame (a bad kind, trailing bytes, text that is not UTF-8) refuses it whole.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "servers/room/Message.h"

namespace room {

struct Decoded {
  std::optional<Message> message;
  std::string error;  // why not, when there is no message
};

class WireCodec {
 public:
  static std::vector<uint8_t> Encode(const Message& message);
  static Decoded Decode(std::span<const uint8_t> bytes);
};

}  // namespace room

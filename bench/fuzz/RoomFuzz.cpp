// The room service's decoder under libFuzzer: any bytes must come back as a message or a reason, and a message
// must encode to a frame that decodes to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "servers/room/WireCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  room::Decoded d = room::WireCodec::Decode({data, size});
  if (d.message) {
    std::vector<uint8_t> again = room::WireCodec::Encode(*d.message);
    room::Decoded back = room::WireCodec::Decode(again);
    if (!back.message || room::WireCodec::Encode(*back.message) != again) std::abort();
  }
  return 0;
}

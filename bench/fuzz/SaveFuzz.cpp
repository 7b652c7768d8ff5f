// The save file's reader: the sealed header and the unsealing, on any bytes a damaged file could
// hold. The key is fixed, since stretching one from each input's salt would cost far more than
// the reading under test.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/SaveFormat.h"

namespace {

constexpr engine::SaveKey kKey{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return sodium_init() >= 0 ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!engine::LooksSealed(bytes)) return 0;
  std::string why;
  const std::optional<engine::SealedHeader> header = engine::ReadSealedHeader(bytes, &why);
  if (!header) {
    if (why.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  const std::optional<std::string> text = engine::Unseal(bytes, kKey);
  if (text && engine::Unseal(engine::Seal(*text, *header, kKey), kKey) != text) __builtin_trap();
  return 0;
}

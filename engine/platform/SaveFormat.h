#pragma once
// The sealed save file on its own, apart from the store's files and keys, so that its reader can
// be tested and fuzzed on bytes alone.
//
// "ARSV", format version, argon2id opslimit (u32), memlimit in bytes (u64), salt, nonce; all
// integers little-endian; then the text sealed with XChaCha20-Poly1305. The whole header is the
// additional data of the seal, so a changed salt or limit fails to open just as a changed byte of
// the sealed text does.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SealedHeader {
  uint64_t ops = 0;
  uint64_t mem = 0;
  std::array<unsigned char, 16> salt{};
  std::array<unsigned char, 24> nonce{};
};

using SaveKey = std::array<unsigned char, 32>;

// Whether the bytes start like a sealed save (the rest may still be damaged).
bool LooksSealed(std::string_view bytes);

// The header of a sealed save, or nullopt with why the file is unusable: too short, an unknown
// format version, or stretching limits no build writes (a damaged header must not make the load
// stretch the key for minutes or ask for gigabytes).
std::optional<SealedHeader> ReadSealedHeader(std::string_view bytes, std::string* why);

// The text of a sealed save under `key`; nullopt when it does not open (another key, or damaged).
std::optional<std::string> Unseal(std::string_view bytes, const SaveKey& key);

std::string Seal(std::string_view text, const SealedHeader& header, const SaveKey& key);

}  // namespace engine

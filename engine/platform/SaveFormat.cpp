/*
 * Turns a save text into sealed bytes and back, on memory alone. A reader asks LooksSealed, then
 * ReadSealedHeader, whose salt and limits let the caller stretch the key that Unseal needs; Seal
 * lays out the same header in the other direction. No function keeps state, and the caller has to
 * initialise libsodium first.
 */
#include "engine/platform/SaveFormat.h"

#include <sodium.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <tuple>

namespace engine {

namespace {

constexpr std::string_view kMagic = "ARSV";
constexpr unsigned char kVersion = 1;
constexpr size_t kSaltBytes = crypto_pwhash_argon2id_SALTBYTES;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
// Magic 4, version 1, ops 4, mem 8, salt 16 and nonce 24 make 57 bytes. The literal offsets 5, 9
// and 17 below follow from this order, so they must move with any changed field.
constexpr size_t kHeaderBytes = 4 + 1 + 4 + 8 + kSaltBytes + kNonceBytes;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(kSaltBytes == std::tuple_size_v<decltype(SealedHeader::salt)> &&
              kNonceBytes == std::tuple_size_v<decltype(SealedHeader::nonce)> &&
              crypto_aead_xchacha20poly1305_ietf_KEYBYTES == std::tuple_size_v<SaveKey>);

// The limits are spent on stretching before the seal can prove the header genuine, so they are
// bounded here first.
bool PlausibleLimits(uint64_t ops, uint64_t mem) {
  return ops >= crypto_pwhash_argon2id_OPSLIMIT_MIN && ops <= crypto_pwhash_argon2id_OPSLIMIT_SENSITIVE &&
         mem >= crypto_pwhash_argon2id_MEMLIMIT_MIN && mem <= crypto_pwhash_argon2id_MEMLIMIT_SENSITIVE;
}

void PutLE(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Begins at the highest byte: 34 12 gives 0x12, then 0x1234.
uint64_t GetLE(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

bool LooksSealed(std::string_view bytes) { return bytes.starts_with(kMagic); }

// The magic is not checked here; ask LooksSealed first. `why` must not be null.
std::optional<SealedHeader> ReadSealedHeader(std::string_view bytes, std::string* why) {
  if (bytes.size() < kHeaderBytes + kTagBytes) {
    *why = "it is shorter than an encrypted save can be";
    return std::nullopt;
  }
  const unsigned char* p = Bytes(bytes);
  if (p[4] != kVersion) {
    *why = fmt::format("it is an encrypted save of an unknown format version {}", p[4]);
    return std::nullopt;
  }
  SealedHeader header;
  header.ops = GetLE(p + 5, 4);
  header.mem = GetLE(p + 9, 8);
  std::copy_n(p + 17, kSaltBytes, header.salt.begin());
  std::copy_n(p + 17 + kSaltBytes, kNonceBytes, header.nonce.begin());
  if (!PlausibleLimits(header.ops, header.mem)) {
    *why = "its header is damaged";
    return std::nullopt;
  }
  return header;
}

std::optional<std::string> Unseal(std::string_view bytes, const SaveKey& key) {
  // Without this check the subtraction below would wrap around for input under 73 bytes.
  if (bytes.size() < kHeaderBytes + kTagBytes) return std::nullopt;
  const unsigned char* p = Bytes(bytes);
  std::string text(bytes.size() - kHeaderBytes - kTagBytes, '\0');
  unsigned long long textBytes = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(text.data()), &textBytes, nullptr,
                                                 p + kHeaderBytes, bytes.size() - kHeaderBytes, p, kHeaderBytes,
                                                 p + 17 + kSaltBytes, key.data()) != 0) {
    return std::nullopt;
  }
  text.resize(textBytes);
  return text;
}

std::string Seal(std::string_view text, const SealedHeader& header, const SaveKey& key) {
  std::string out(kMagic);
  out.push_back(static_cast<char>(kVersion));
  PutLE(out, header.ops, 4);
  PutLE(out, header.mem, 8);
  out.append(reinterpret_cast<const char*>(header.salt.data()), header.salt.size());
  out.append(reinterpret_cast<const char*>(header.nonce.data()), header.nonce.size());
  // Grown before the pointers are taken, since growing may move the buffer; the call reads the
  // header from it and writes behind it.
  out.resize(kHeaderBytes + text.size() + kTagBytes);
  unsigned long long sealedBytes = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(out.data()) + kHeaderBytes, &sealedBytes,
                                             Bytes(text), text.size(), Bytes(out), kHeaderBytes, nullptr,
                                             header.nonce.data(), key.data());
  out.resize(kHeaderBytes + sealedBytes);
  return out;
}

}  // namespace engine

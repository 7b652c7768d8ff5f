/*
 * Checks incoming text and formats the replies built from records and boards, without keeping any
 * state. The checks work on raw bytes, and the search for forbidden characters relies on the text
 * having passed the UTF-8 check. The formatters join fields with reserved characters and escape
 * nothing, so a name holding one of those would shift every field after it.
 */
#include "servers/record/Text.h"

#include <charconv>

namespace record {

namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) noexcept {
  return byte >= low && byte <= high;
}

}  // namespace

bool IsValidUtf8(std::string_view text) noexcept {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < n) {
    const unsigned char lead = at(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Second-byte bounds rule out overlong forms, surrogates and code points past U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out, since they could only start overlong forms of ASCII.
    if (InRange(lead, 0xC2, 0xDF)) {
      length = 2;
    } else if (lead == 0xE0) {
      length = 3;
      // E0 9F BF would spell U+07FF, which fits in two bytes.
      low = 0xA0;
    } else if (InRange(lead, 0xE1, 0xEC) || InRange(lead, 0xEE, 0xEF)) {
      length = 3;
    } else if (lead == 0xED) {
      length = 3;
      // ED A0 80 would be U+D800, the first surrogate.
      high = 0x9F;
    } else if (lead == 0xF0) {
      length = 4;
      // F0 8F BF BF would spell U+FFFF, which fits in three bytes.
      low = 0x90;
    } else if (InRange(lead, 0xF1, 0xF3)) {
      length = 4;
    } else if (lead == 0xF4) {
      length = 4;
      // F4 90 80 80 would be U+110000, one past the last code point.
      high = 0x8F;
    } else {
      return false;
    }
    // The length is tested first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    if (n - i < length || !InRange(at(i + 1), low, high)) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (!InRange(at(i + k), 0x80, 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

bool HasForbiddenCharacters(std::string_view text) noexcept {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    // C1 controls are U+0080..U+009F, encoded C2 80..C2 9F.
    if (byte == 0xC2 && i + 1 < text.size() && InRange(static_cast<unsigned char>(text[i + 1]), 0x80, 0x9F)) {
      return true;
    }
  }
  // A byte search cannot match across two characters, because in valid UTF-8 a lead byte never
  // occurs inside another character.
  return text.find(kFieldSeparator) != std::string_view::npos ||
         text.find(kEntrySeparator) != std::string_view::npos;
}

std::optional<std::int32_t> ParseScore(std::string_view text) noexcept {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  // Refuses both an empty text and a lone '-'.
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports overflow as an error: 2147483647 is accepted and 2147483648 is not, while
  // -2147483648 still fits. Leading zeros are allowed, so 007 gives 7.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string FormatRecord(const PlayerRecord& record) {
  std::string out = record.name;
  for (const std::int64_t count : {record.wins, record.losses, record.forcedQuits}) {
    out += kFieldSeparator;
    out += std::to_string(count);
  }
  return out;
}

namespace {

void AppendEntry(std::string& out, std::string_view name, std::int64_t score, std::int64_t rank) {
  out += name;
  out += kFieldSeparator;
  out += std::to_string(score);
  out += kFieldSeparator;
  out += std::to_string(rank);
}

}  // namespace

std::string FormatBoard(const Board& board) {
  std::string out;
  if (board.own) {
    AppendEntry(out, board.own->name, board.own->score, board.own->rank);
  } else {
    AppendEntry(out, "0", 0, 0);
  }
  // The part before this loop is never empty, so each top entry can put its separator in front,
  // and an empty board leaves no trailing one.
  for (const BoardEntry& entry : board.top) {
    out += kEntrySeparator;
    AppendEntry(out, entry.name, entry.score, entry.rank);
  }
  return out;
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) noexcept {
  // Walk the longer text in full so that neither the length nor the first difference shows in
  // the time taken; a volatile sink keeps the compiler from stopping early.
  const std::size_t n = a.size() > b.size() ? a.size() : b.size();
  // Starts at 1 for unequal lengths, because the shorter text is padded with zeros below: "a" and
  // "a" followed by a zero byte would otherwise compare equal.
  volatile unsigned char difference = a.size() == b.size() ? 0 : 1;
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const auto y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    difference = static_cast<unsigned char>(difference | (x ^ y));
  }
  return difference == 0;
}

}  // namespace record

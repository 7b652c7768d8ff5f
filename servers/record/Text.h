#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "servers/record/RecordStore.h"

namespace record {

// The game splits replies on these two characters, so they can never be part of a name.
inline constexpr std::string_view kFieldSeparator = "\xE2\x96\x92";  // U+2592
inline constexpr std::string_view kEntrySeparator = "\xE2\x96\xA6";  // U+25A6

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
[[nodiscard]] bool IsValidUtf8(std::string_view text) noexcept;

// True when the text holds a control character (C0, DEL or C1) or one of the reply separators.
// Expects valid UTF-8.
[[nodiscard]] bool HasForbiddenCharacters(std::string_view text) noexcept;

// Optional '-' then decimal digits, within the signed 32-bit range; nothing else (no '+', no spaces).
[[nodiscard]] std::optional<std::int32_t> ParseScore(std::string_view text) noexcept;

// name▒wins▒losses▒forcedQuits
[[nodiscard]] std::string FormatRecord(const PlayerRecord& record);

// The asking player's own entry ("0▒0▒0" when absent), then the top entries, joined by ▦.
[[nodiscard]] std::string FormatBoard(const Board& board);

// Compares every byte of both texts whatever they hold, so the time taken tells nothing about
// where they differ.
[[nodiscard]] bool ConstantTimeEqual(std::string_view a, std::string_view b) noexcept;

}  // namespace record

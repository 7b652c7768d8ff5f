#pragma once

#include <string>
#include <string_view>

namespace record {

// ASCII case folding only: header names, media types and their parameter names.
[[nodiscard]] bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept;

[[nodiscard]] std::string_view TrimSpaces(std::string_view text) noexcept;

// What a path or header may put in a log line: printable ASCII, at most 128 bytes.
[[nodiscard]] std::string Printable(std::string_view text);

}  // namespace record

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace record::web {

// %XX escapes decoded, and '+' read as a space when `plusIsSpace` (as in a submitted form's query
// but not in a path). Nullopt for a '%' that is not followed by two hex digits.
[[nodiscard]] std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

// Every byte outside letters, digits and "-._~" as %XX, so the text can stand as one path segment
// whatever it holds ('/', '?', '#', '%' and all non-ASCII included).
[[nodiscard]] std::string PercentEncode(std::string_view text);

// The decoded values of every `key=value` pair in a query string with that key, in order; nullopt
// when some pair is not well encoded.
[[nodiscard]] std::optional<std::vector<std::string>> QueryValues(std::string_view query, std::string_view key);

}  // namespace record::web

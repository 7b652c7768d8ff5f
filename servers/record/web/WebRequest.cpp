/*
 * Looks up request headers by a linear search, ignoring case as HTTP header names require.
 */
#include "servers/record/web/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace record::web {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::optional<std::string_view> WebRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // The returned view points into this request's headers, so it must not outlive them.
    if (SameIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace record::web

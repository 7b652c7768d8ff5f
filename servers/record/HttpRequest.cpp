/*
 * Scans the headers in order; the view returned points into `headers` and lasts only while they
 * stay unchanged.
 */
#include "servers/record/HttpRequest.h"

#include "servers/record/HttpText.h"

namespace record {

std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace record

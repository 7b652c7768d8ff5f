#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "servers/record/Form.h"

namespace record {

// The boundary of a "multipart/form-data" Content-Type, read as the standard says: the type in
// any case, parameters in any order and case, the boundary quoted or not. nullopt when the type
// is another one; RequestError (400) when it is multipart without a usable boundary.
[[nodiscard]] std::optional<std::string> MultipartBoundary(std::string_view contentType);

// The fields of a multipart/form-data body, one per part named by its Content-Disposition.
// RequestError (400) when the body is not well formed.
[[nodiscard]] Form ParseMultipart(std::string_view body, std::string_view boundary);

// "%41" and '+' decoded; RequestError (400) for a '%' not followed by two hex digits.
[[nodiscard]] std::string PercentDecode(std::string_view text, bool plusIsSpace);

// name=value pairs joined by '&', as in a query string or an urlencoded form.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(std::string_view text);

}  // namespace record

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace record::web {

// One request as the web site sees it, whatever HTTP library carried it.
struct WebRequest {
  std::string method;  // "GET", "HEAD", ...
  std::string path;    // as sent, still percent-encoded
  std::string query;   // the part after '?', still encoded; empty when there is none
  std::vector<std::pair<std::string, std::string>> headers;

  // The first header of that name, compared without regard to case.
  [[nodiscard]] std::optional<std::string_view> Header(std::string_view name) const;
};

}  // namespace record::web

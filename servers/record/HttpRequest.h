#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace record {

// One request as the routes see it: whole, its body read and its head checked against the
// server's limits.
struct HttpRequest {
  std::string method;
  std::string path;   // the target up to '?', still percent-encoded
  std::string query;  // after '?', without it
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name, compared without regard to case.
  [[nodiscard]] std::optional<std::string_view> Header(std::string_view name) const;
};

}  // namespace record

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace record::web {

// One reply of the web site, for the HTTP layer to send as it stands.
struct WebResponse {
  int status = 200;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

}  // namespace record::web

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace record {

inline constexpr const char* kPlainText = "text/plain; charset=utf-8";

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = kPlainText;
  // Beyond Content-Type, Content-Length and Connection, which the server writes itself.
  std::vector<std::pair<std::string, std::string>> headers;

  static HttpResponse Text(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
  }
};

}  // namespace record

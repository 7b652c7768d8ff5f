#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "servers/record/RecordStore.h"

namespace record {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0 lets the system pick a free one
  std::optional<std::string> writeKey;
  // One per open connection; 0 picks max(128, 8 x cores).
  std::size_t threads = 0;
};

// The game's form endpoints, GET /health and the leaderboard's web site over HTTP, one log line
// per request.
class HttpServer {
 public:
  HttpServer(RecordStore& store, ServerOptions options);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  ~HttpServer();

  // Binds the listening socket and returns its port; throws std::runtime_error when it cannot.
  int Bind();
  // Serves until Stop(); requests under way are finished first.
  void Run();
  // Safe from any thread, before or during Run().
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "HOST:PORT", with IPv6 hosts in brackets ("[::1]:8080"); nullopt when it is not that.
[[nodiscard]] std::optional<std::pair<std::string, int>> ParseListenAddress(std::string_view text);

}  // namespace record

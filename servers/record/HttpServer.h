#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "servers/record/Router.h"
#include "servers/record/ServerOptions.h"

namespace record {

// Serves a routing table over HTTP/1.1, one log line per request. Sockets are event-driven on a
// few threads; routes run on the storage threads, so a slow database never stalls a socket and a
// slow client never holds a thread.
class HttpServer {
 public:
  // `router` must outlive the server.
  HttpServer(const Router& router, ServerOptions options);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  ~HttpServer();

  // Binds the listening socket and returns its port; throws std::runtime_error when it cannot.
  int Bind();
  // Serves until Stop(), then gives the requests under way the drain time to finish.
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

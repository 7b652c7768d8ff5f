#pragma once
// A loopback HTTP server that answers every request with one fixed reply (200 unless told), for
// replies the real record server never gives (a forced quit counted, a record cut short). It reads each
// request whole before answering, and stops by itself when the test ends.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace game::testing {

// A socket listening on a free loopback port, which it names in `port`.
inline int ListenOnLoopback(int& port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(socket, 8) != 0 ||
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(socket);
    throw std::runtime_error("no loopback port to listen on");
  }
  port = ntohs(address.sin_port);
  return socket;
}

class CannedReplyServer {
 public:
  explicit CannedReplyServer(std::string body, int status = 200)
      : body_(std::move(body)), status_(status), listen_(ListenOnLoopback(port_)) {
    thread_ = std::thread([this] { Serve(); });
  }
  ~CannedReplyServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  CannedReplyServer(const CannedReplyServer&) = delete;
  CannedReplyServer& operator=(const CannedReplyServer&) = delete;

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) continue;
      ReadRequest(client);
      const std::string reply = "HTTP/1.1 " + std::to_string(status_) + (status_ == 200 ? " OK" : " Error") + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                                std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
      (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  // Up to the end of the body its Content-Length announces, or until the client goes quiet.
  static void ReadRequest(int client) {
    std::string request;
    char buffer[4096];
    for (;;) {
      const size_t headerEnd = request.find("\r\n\r\n");
      if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + ContentLength(request)) return;
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
  }

  static size_t ContentLength(const std::string& request) {
    for (const char* name : {"Content-Length: ", "content-length: "}) {
      const size_t at = request.find(name);
      if (at != std::string::npos) return std::stoul(request.substr(at + std::char_traits<char>::length(name)));
    }
    return 0;
  }

  std::string body_;
  int status_;
  int port_ = 0;
  int listen_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace game::testing

#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace record::test {

// A plain loopback TCP connection for the requests no ordinary client would send: pipelined,
// malformed, or trickled a byte at a time.
class RawClient {
 public:
  explicit RawClient(int port);
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  ~RawClient();

  // False once the server has closed the connection.
  bool Send(std::string_view bytes);

  // Everything the server sends until it closes the connection or `timeout` passes.
  std::string ReadUntilClosed(std::chrono::milliseconds timeout);

  // Reads until `count` whole replies (head and Content-Length body) have come, the server
  // closes, or `timeout` passes.
  std::string ReadReplies(int count, std::chrono::milliseconds timeout);

  // True when the server closed the connection within `timeout`.
  bool ClosedWithin(std::chrono::milliseconds timeout);

 private:
  // What one wait on the socket gives: bytes, or nothing once it closed or time ran out.
  bool ReadSome(std::string& into, std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  bool closed_ = false;
};

// The number of whole replies at the front of `stream`.
int CountReplies(std::string_view stream);

}  // namespace record::test

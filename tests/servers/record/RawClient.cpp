/*
 * A blocking TCP client on loopback that sends bytes exactly as given. The reading methods turn
 * their time-out into one deadline and loop over ReadSome, which does a single wait and read and
 * remembers in `closed_` that the connection has ended. CountReplies finds the end of a reply from
 * its Content-Length.
 */
#include "tests/servers/record/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace record::test {

RawClient::RawClient(int port) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (fd_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // The destructor does not run when the constructor throws, so the socket is closed here.
    close(fd_);
    throw std::runtime_error("cannot connect to the server");
  }
}

RawClient::~RawClient() { close(fd_); }

bool RawClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a closed connection an error return; otherwise SIGPIPE could kill the
    // test program.
    const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    // The kernel may accept only part of the bytes, and the loop sends the rest.
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool RawClient::ReadSome(std::string& into, std::chrono::steady_clock::time_point deadline) {
  if (closed_) return false;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  pollfd waiting{fd_, POLLIN, 0};
  if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return false;
  char chunk[4096];
  const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
  // Zero is an orderly close and a negative result an error such as a reset; both count as closed
  // from here on.
  if (got <= 0) {
    closed_ = true;
    return false;
  }
  into.append(chunk, static_cast<std::size_t>(got));
  return true;
}

std::string RawClient::ReadUntilClosed(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string out;
  while (ReadSome(out, deadline)) {
  }
  return out;
}

std::string RawClient::ReadReplies(int count, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string out;
  // The count is checked first, so no further wait follows the last reply wanted.
  while (CountReplies(out) < count && ReadSome(out, deadline)) {
  }
  return out;
}

bool RawClient::ClosedWithin(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string ignored;
  // Data that arrives before the close has to be read away, or the close would not be seen.
  while (ReadSome(ignored, deadline)) {
  }
  return closed_;
}

int CountReplies(std::string_view stream) {
  int count = 0;
  for (;;) {
    const auto headEnd = stream.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) return count;
    const std::string_view head = stream.substr(0, headEnd);
    std::size_t length = 0;
    const auto at = head.find("Content-Length: ");
    if (at != std::string_view::npos) length = std::strtoul(std::string(head.substr(at + 16)).c_str(), nullptr, 10);
    // With a head of 34 bytes before the blank line and a length of 2, the reply is whole at 34 +
    // 4 + 2 = 40 bytes; with 39 it is not counted yet.
    if (stream.size() < headEnd + 4 + length) return count;
    stream.remove_prefix(headEnd + 4 + length);
    ++count;
  }
}

}  // namespace record::test

// record_slow_clients: holds connections open against a record server the way slow and idle
// clients would, for the load driver (run.sh) to measure what the other clients still get.
// Idle connections send nothing; trickling ones send a request head one byte a second, never
// finishing it. Whatever the server closes is opened again, so the counts hold for the whole run.
#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kTrickle = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

// The driver stops it with SIGTERM once it has measured; it then still reports.
volatile std::sig_atomic_t stopRequested = 0;

struct Client {
  int fd = -1;
  bool trickles = false;
  std::size_t sent = 0;
};

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Non-blocking: the handshake finishes in the background, and a failure shows as a hang-up.
  connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return fd;
}

void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Holds idle and one-byte-a-second connections open against a record server on loopback."};
  int port = 0;
  std::size_t idle = 10000;
  std::size_t trickling = 1000;
  int seconds = 30;
  app.add_option("--port", port, "the server's port on 127.0.0.1")->required();
  app.add_option("--idle", idle, "connections that send nothing")->capture_default_str();
  app.add_option("--trickling", trickling, "connections that send a head one byte a second")->capture_default_str();
  app.add_option("--seconds", seconds, "how long to hold them, at most 3600")->check(CLI::Range(1, 3600))->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  RaiseDescriptorLimit();
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  std::vector<Client> clients(idle + trickling);
  for (std::size_t i = 0; i < clients.size(); ++i) {
    clients[i].trickles = i >= idle;
    clients[i].fd = Connect(port);
  }
  std::printf("holding %zu idle and %zu trickling connections for %d s\n", idle, trickling, seconds);
  std::fflush(stdout);

  const auto end = Clock::now() + std::chrono::seconds(seconds);
  auto nextByte = Clock::now();
  std::size_t reopened = 0;
  std::size_t failed = 0;
  std::vector<pollfd> polls(clients.size());
  char sink[512];
  while (Clock::now() < end && stopRequested == 0) {
    for (std::size_t i = 0; i < clients.size(); ++i) polls[i] = pollfd{clients[i].fd, POLLIN, 0};
    poll(polls.data(), polls.size(), 100);
    for (std::size_t i = 0; i < clients.size(); ++i) {
      Client& c = clients[i];
      const bool gone = c.fd < 0 || (polls[i].revents & (POLLHUP | POLLERR)) != 0 ||
                        ((polls[i].revents & POLLIN) != 0 && recv(c.fd, sink, sizeof sink, 0) <= 0);
      if (!gone) continue;
      if (c.fd >= 0) close(c.fd);
      c.fd = Connect(port);
      c.sent = 0;
      ++(c.fd < 0 ? failed : reopened);
    }
    if (Clock::now() >= nextByte) {
      nextByte += std::chrono::seconds(1);
      for (Client& c : clients) {
        if (!c.trickles || c.fd < 0) continue;
        const char byte = c.sent < kTrickle.size() ? kTrickle[c.sent] : 'a';
        if (send(c.fd, &byte, 1, MSG_NOSIGNAL) == 1) ++c.sent;
      }
    }
  }
  for (Client& c : clients) {
    if (c.fd >= 0) close(c.fd);
  }
  std::printf("done: %zu connections opened again after the server closed them, %zu could not be\n", reopened, failed);
  return 0;
}

#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "tests/servers/record/TempDir.h"

namespace record::test {

// The server program as a child. It dies with the test process, so a crashed test leaves no
// server behind.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> args, std::vector<std::string> extraEnv = {});
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess();

  int port() const { return port_; }
  std::string Url(std::string_view path) const;

  // Sends the signal and waits for the exit; the exit code, or -1 after `timeout` (it is then
  // killed).
  int Stop(int signal, std::chrono::seconds timeout = std::chrono::seconds(20));
  std::string log() const;

 private:
  int pid_ = -1;
  int stdoutFd_ = -1;
  int port_ = 0;
  TempDir logDir_;
};

}  // namespace record::test

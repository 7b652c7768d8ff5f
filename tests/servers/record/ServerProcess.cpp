/*
 * Runs the server program as a child and finds its port from the line it prints once it listens.
 * Standard output comes back through a pipe, while the log goes to a file in a temporary
 * directory. A pid_ of -1 means there is no child left to signal or reap.
 */
#include "tests/servers/record/ServerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "tests/servers/record/ChildProcess.h"

namespace record::test {

ServerProcess::ServerProcess(std::vector<std::string> args, std::vector<std::string> extraEnv) {
  std::vector<std::string> argv{RECORD_SERVER_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const std::string logPath = (logDir_.path() / "server.log").string();
  const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ExecArgs exec(std::move(argv), extraEnv);
  pid_ = Spawn(exec, out[1], logFd);
  // The child has its own copy. While this one stayed open, the pipe would never report its end if
  // the child died early.
  close(out[1]);
  close(logFd);
  stdoutFd_ = out[0];

  // A sanitised debug build takes a moment to start.
  const std::string line = ReadAvailable(stdoutFd_, Clock::now() + std::chrono::seconds(30), true);
  const std::string prefix = "listening on ";
  const auto at = line.find(prefix);
  const auto colon = line.rfind(':');
  if (at == std::string::npos || colon == std::string::npos) {
    KillAndReap(pid_);
    pid_ = -1;
    throw std::runtime_error("the server did not start; it printed \"" + line + "\" and logged:\n" + log());
  }
  port_ = std::stoi(line.substr(colon + 1));
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) KillAndReap(pid_);
  if (stdoutFd_ >= 0) close(stdoutFd_);
  // logDir_ is destroyed only after this body, so the log can still be read.
  if (::testing::Test::HasFailure()) std::cerr << "--- server log ---\n" << log() << "------------------\n";
}

std::string ServerProcess::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int ServerProcess::Stop(int signal, std::chrono::seconds timeout) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  const auto code = WaitUntil(pid_, Clock::now() + timeout);
  if (!code) KillAndReap(pid_);
  // Once reaped, the number may be given to another process, so the destructor must not signal it.
  pid_ = -1;
  return code.value_or(-1);
}

std::string ServerProcess::log() const {
  std::ifstream in(logDir_.path() / "server.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace record::test

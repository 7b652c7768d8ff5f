#pragma once
// archery-room-server as a child of the test, on a loopback port it picks itself. It dies with
// the test process; its log is kept in a file and shown when a test fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/servers/record/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace room::test {

class RoomServerProcess {
 public:
  explicit RoomServerProcess(std::vector<std::string> args) {
    std::vector<std::string> argv{ROOM_SERVER_BIN, "--listen", "127.0.0.1:0"};
    argv.insert(argv.end(), args.begin(), args.end());
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const int logFd = open(logPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    record::test::ExecArgs exec(std::move(argv), {});
    pid_ = record::test::Spawn(exec, out[1], logFd);
    close(out[1]);
    close(logFd);
    stdoutFd_ = out[0];
    const std::string line =
        record::test::ReadAvailable(stdoutFd_, record::test::Clock::now() + std::chrono::seconds(30), true);
    const auto colon = line.rfind(':');
    if (line.find("listening on ") == std::string::npos || colon == std::string::npos)
      throw std::runtime_error("the room server did not start: \"" + line + "\"\n" + log());
    port_ = std::stoi(line.substr(colon + 1));
  }
  ~RoomServerProcess() {
    if (pid_ > 0) record::test::KillAndReap(pid_);
    if (stdoutFd_ >= 0) close(stdoutFd_);
    if (::testing::Test::HasFailure()) std::cerr << "--- room server log ---\n" << log() << "-----------------------\n";
  }
  RoomServerProcess(const RoomServerProcess&) = delete;
  RoomServerProcess& operator=(const RoomServerProcess&) = delete;

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // The exit code after the signal, or -1 when it did not stop in time (it is then killed).
  int Stop(int signal) {
    kill(pid_, signal);
    auto code = record::test::WaitUntil(pid_, record::test::Clock::now() + std::chrono::seconds(20));
    if (!code) record::test::KillAndReap(pid_);
    pid_ = -1;
    return code.value_or(-1);
  }
  std::string log() const {
    std::ifstream in(logPath());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string logPath() const { return (folder_.path() / "room-server.log").string(); }

  testsupport::TempFolder folder_;
  int pid_ = -1;
  int stdoutFd_ = -1;
  int port_ = 0;
};

}  // namespace room::test

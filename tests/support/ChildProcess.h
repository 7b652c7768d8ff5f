#pragma once
// Programs the tests run as child processes, without a shell: the pieces (spawn, wait, kill, read),
// RunProcess for a program run to its end, and ServerProcess for a server that tells its port.
// Every child dies with the test process, so a crashed test leaves nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace testsupport {

using Clock = std::chrono::steady_clock;

// Everything for the child is built before fork: between fork and exec only async-signal-safe
// calls are allowed.
struct ExecArgs {
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<char*> argv;
  std::vector<char*> envp;

  ExecArgs(std::vector<std::string> programAndArgs, const std::vector<std::string>& extraEnv)
      : args(std::move(programAndArgs)) {
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
  }
};

// Forks and execs; the child's stdout goes to `outFd` and its stderr to `errFd`, `passFds` become
// its descriptors 3, 4, ... in order, and it is killed when this thread's process dies.
inline int Spawn(ExecArgs& exec, int outFd, int errFd, std::span<const int> passFds = {}) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int nullIn = open("/dev/null", O_RDONLY);
    dup2(nullIn, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    // Out of the way first, so that placing one descriptor cannot overwrite another still to be
    // placed; dup2 also clears close-on-exec on the copies.
    int parked[8];
    if (passFds.size() > std::size(parked)) _exit(127);
    for (std::size_t i = 0; i < passFds.size(); ++i) parked[i] = fcntl(passFds[i], F_DUPFD_CLOEXEC, 64);
    for (std::size_t i = 0; i < passFds.size(); ++i) dup2(parked[i], 3 + static_cast<int>(i));
    execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    _exit(127);
  }
  return pid;
}

// Waits for the child to exit until the deadline; its exit code, or -1 if killed by a signal.
inline std::optional<int> WaitUntil(int pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const int done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

inline void KillAndReap(int pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// What the pipe gives until the deadline, its end, or (when asked) the first newline.
inline std::string ReadAvailable(int fd, Clock::time_point deadline, bool untilNewline) {
  std::string out;
  char buffer[4096];
  for (;;) {
    if (untilNewline && out.find('\n') != std::string::npos) return out;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return out;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit by itself in time
  std::string out;
};

// Where a run program's standard error goes: the test's own, into `out` with the standard output,
// or nowhere.
enum class ErrorOutput { Inherit, Merge, Discard };

// Runs a program and collects its standard output; killed after `timeout`. `extraEnv` entries
// ("NAME=value") come after the test's own environment.
inline ProcessResult RunProcess(const std::vector<std::string>& argv, std::chrono::seconds timeout = std::chrono::seconds(30),
                                const std::vector<std::string>& extraEnv = {}, ErrorOutput errors = ErrorOutput::Inherit) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const int nowhere = errors == ErrorOutput::Discard ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
  const int errFd = errors == ErrorOutput::Merge ? out[1] : errors == ErrorOutput::Discard ? nowhere : 2;
  ExecArgs exec(argv, extraEnv);
  const int pid = Spawn(exec, out[1], errFd);
  if (nowhere >= 0) close(nowhere);
  close(out[1]);
  const auto deadline = Clock::now() + timeout;
  ProcessResult result;
  result.out = ReadAvailable(out[0], deadline, false);
  close(out[0]);
  const auto code = WaitUntil(pid, deadline);
  if (!code) {
    KillAndReap(pid);
    return result;
  }
  result.exitCode = *code;
  return result;
}

// A server program as a child on a loopback port it picks itself: its first line on standard
// output is "listening on HOST:PORT". Its standard error goes to a log file of its own, shown when
// the test fails.
class ServerProcess {
 public:
  ServerProcess(std::string program, std::vector<std::string> args, std::vector<std::string> extraEnv = {}) {
    std::vector<std::string> argv{std::move(program)};
    argv.insert(argv.end(), args.begin(), args.end());
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const int logFd = open(logPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ExecArgs exec(std::move(argv), extraEnv);
    pid_ = Spawn(exec, out[1], logFd);
    close(out[1]);
    close(logFd);
    stdoutFd_ = out[0];
    // A sanitised debug build takes a moment to start.
    const std::string line = ReadAvailable(stdoutFd_, Clock::now() + std::chrono::seconds(30), true);
    const auto colon = line.rfind(':');
    if (line.find("listening on ") == std::string::npos || colon == std::string::npos) {
      KillAndReap(pid_);
      pid_ = -1;
      close(stdoutFd_);
      throw std::runtime_error("the server did not start; it printed \"" + line + "\" and logged:\n" + log());
    }
    port_ = std::stoi(line.substr(colon + 1));
  }
  ~ServerProcess() {
    if (pid_ > 0) KillAndReap(pid_);
    if (stdoutFd_ >= 0) close(stdoutFd_);
    if (::testing::Test::HasFailure()) std::cerr << "--- server log ---\n" << log() << "------------------\n";
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url(std::string_view path) const { return "http://" + address() + std::string(path); }

  // Sends the signal and waits for the exit; the exit code, or -1 after `timeout` (it is then
  // killed).
  int Stop(int signal, std::chrono::seconds timeout = std::chrono::seconds(20)) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    const auto code = WaitUntil(pid_, Clock::now() + timeout);
    if (!code) KillAndReap(pid_);
    pid_ = -1;
    return code.value_or(-1);
  }
  std::string log() const { return FileText(logPath()); }
  // How many lines of the log hold `text`.
  int LinesLogged(std::string_view text) const {
    std::ifstream in(logPath());
    int count = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }

 private:
  std::filesystem::path logPath() const { return folder_.path() / "server.log"; }

  TempFolder folder_;
  int pid_ = -1;
  int stdoutFd_ = -1;
  int port_ = 0;
};

}  // namespace testsupport

/*
 * Starts child programs, collects their output and reaps them. ExecArgs prepares the argument and
 * environment arrays before the fork, so the child need not allocate; Spawn then returns a pid
 * that its caller must reap through WaitUntil or KillAndReap. RunProcess does the whole sequence
 * under one deadline.
 */
#include "tests/servers/record/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace record::test {

ExecArgs::ExecArgs(std::vector<std::string> programAndArgs, const std::vector<std::string>& extraEnv)
    : args(std::move(programAndArgs)) {
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  // The pointers refer into the strings, so both vectors must be complete first and stay unchanged
  // afterwards.
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
}

int Spawn(ExecArgs& exec, int outFd, int errFd, std::span<const int> passFds) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come, so the child checks
    // for itself.
    if (getppid() != parent) _exit(127);
    const int nullIn = open("/dev/null", O_RDONLY);
    dup2(nullIn, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    // Out of the way first, so that placing one descriptor cannot overwrite another still to be
    // placed; dup2 also clears close-on-exec on the copies.
    int parked[8];
    if (passFds.size() > std::size(parked)) _exit(127);
    // With passFds {4, 3}, a direct dup2(4, 3) would destroy descriptor 3 before it was copied to
    // 4.
    for (std::size_t i = 0; i < passFds.size(); ++i) parked[i] = fcntl(passFds[i], F_DUPFD_CLOEXEC, 64);
    for (std::size_t i = 0; i < passFds.size(); ++i) dup2(parked[i], 3 + static_cast<int>(i));
    execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    // Reached only when execve fails; _exit skips the exit handlers and buffered output inherited
    // from the parent.
    _exit(127);
  }
  return pid;
}

// Empty means still running and not yet reaped; -1 means killed by a signal or a failed wait.
std::optional<int> WaitUntil(int pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const int done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void KillAndReap(int pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

std::string ReadAvailable(int fd, Clock::time_point deadline, bool untilNewline) {
  std::string out;
  char buffer[4096];
  for (;;) {
    if (untilNewline && out.find('\n') != std::string::npos) return out;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return out;
    pollfd p{fd, POLLIN, 0};
    // A timeout or an interrupted poll goes round again to recompute the time left.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

ProcessResult RunProcess(const std::vector<std::string>& argv, std::chrono::seconds timeout) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  ExecArgs exec(argv, {});
  const int pid = Spawn(exec, out[1], 2);
  // While the parent held this write end, the read would never see end of file and would last
  // until the deadline.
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

}  // namespace record::test

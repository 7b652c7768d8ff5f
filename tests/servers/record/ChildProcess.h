#pragma once

// Programs run by the tests as child processes, without a shell: the pieces ServerProcess is made
// of, and RunProcess for a program that is run to its end.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace record::test {

using Clock = std::chrono::steady_clock;

// Everything for the child is built before fork: between fork and exec only async-signal-safe
// calls are allowed.
struct ExecArgs {
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<char*> argv;
  std::vector<char*> envp;

  ExecArgs(std::vector<std::string> programAndArgs, const std::vector<std::string>& extraEnv);
};

// Forks and execs; the child's stdout goes to `outFd` and its stderr to `errFd`, `passFds` become
// its descriptors 3, 4, ... in order, and it is killed when this thread's process dies.
int Spawn(ExecArgs& exec, int outFd, int errFd, std::span<const int> passFds = {});

// Waits for the child to exit until the deadline; its exit code, or -1 if killed by a signal.
std::optional<int> WaitUntil(int pid, Clock::time_point deadline);

void KillAndReap(int pid);

// What the pipe gives until the deadline, its end, or (when asked) the first newline.
std::string ReadAvailable(int fd, Clock::time_point deadline, bool untilNewline);

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit by itself in time
  std::string out;
};

// Runs a program and collects its standard output; killed after `timeout`.
ProcessResult RunProcess(const std::vector<std::string>& argv, std::chrono::seconds timeout = std::chrono::seconds(30));

}  // namespace record::test

#pragma once
// A display for tests that open a window: the one the environment names, or a private Xvfb
// server started for the test program and stopped with it. Without either the window tests skip.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace testing_display {

class XvfbDisplay {
 public:
  // Why there is no display, or empty when there is one.
  static const std::string& Ensure() {
    static XvfbDisplay display;
    return display.problem_;
  }

 private:
  XvfbDisplay() {
    const char* named = std::getenv("DISPLAY");
    if (named && *named) return;
    const std::string server = "/usr/bin/Xvfb";
    if (access(server.c_str(), X_OK) != 0) {
      problem_ = "no display and no Xvfb (Debian package xvfb; scripts/setup.sh installs it)";
      return;
    }
    Start(server);
  }

  // Xvfb picks a free display itself and writes its number to the pipe once it accepts
  // connections: choosing a number here races other test programs starting at the same moment
  // (two servers for one number, and the loser's test drawing on the winner's display).
  void Start(const std::string& server) {
    int ready[2];
    if (pipe(ready) != 0) {
      problem_ = "cannot make a pipe for Xvfb";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execl(server.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    if (pid_ < 0) {
      close(ready[0]);
      problem_ = "cannot start Xvfb";
      return;
    }
    std::string number;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until && number.find('\n') == std::string::npos) {
      pollfd p{ready[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[16];
      const ssize_t n = read(ready[0], buffer, sizeof buffer);
      if (n <= 0) break;  // Xvfb ended without a display
      number.append(buffer, static_cast<size_t>(n));
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos) {
      Stop();
      problem_ = "Xvfb did not come up within 10 seconds";
      return;
    }
    number.erase(number.find('\n'));
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 public:
  ~XvfbDisplay() { Stop(); }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

 private:
  pid_t pid_ = -1;
  std::string problem_;
};

}  // namespace testing_display

// Skips the test with the reason when no display can be had.
#define REQUIRE_DISPLAY()                                                  \
  do {                                                                     \
    const std::string& problem = testing_display::XvfbDisplay::Ensure();   \
    if (!problem.empty()) GTEST_SKIP() << problem;                         \
  } while (0)

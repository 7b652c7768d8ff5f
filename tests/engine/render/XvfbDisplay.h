#pragma once
// A display for tests that open a window: the one the environment names, or a private Xvfb
// server started for the test program and stopped with it. Without either the window tests skip.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/support/ChildProcess.h"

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
    // The pipe's end becomes the child's descriptor 3.
    testsupport::ExecArgs exec({server, "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"},
                               {});
    const int passed[] = {ready[1]};
    try {
      pid_ = testsupport::Spawn(exec, 1, 2, passed);
    } catch (const std::runtime_error&) {
      problem_ = "cannot start Xvfb";
    }
    close(ready[1]);
    std::string number;
    if (pid_ > 0)
      number = testsupport::ReadAvailable(ready[0], testsupport::Clock::now() + std::chrono::seconds(10), true);
    close(ready[0]);
    if (!problem_.empty()) return;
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

#pragma once
// A display for tests that open a window: the one the environment names, or a private Xvfb
// server started for the test program and stopped with it. Without either the window tests skip.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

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
    for (int number = 90 + static_cast<int>(getpid() % 50); number < 200 && problem_.empty(); ++number)
      if (!std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") && Start(server, number)) return;
    if (problem_.empty()) problem_ = "Xvfb did not start on any free display";
  }

  bool Start(const std::string& server, int number) {
    std::string name = ":" + std::to_string(number);
    testsupport::ExecArgs exec({server, name, "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"}, {});
    try {
      pid_ = testsupport::Spawn(exec, 1, 2);
    } catch (const std::runtime_error&) {
      problem_ = "cannot start Xvfb";
      return false;
    }
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;  // it lost the race for that display; try the next
      }
      if (std::filesystem::exists(socket)) {
        setenv("DISPLAY", name.c_str(), 1);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Stop();
    problem_ = "Xvfb did not come up within 10 seconds";
    return false;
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

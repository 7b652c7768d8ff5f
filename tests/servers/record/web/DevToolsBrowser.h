#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

namespace record::test {

// Headless Chromium with one page, driven over the DevTools protocol on a pipe (no port, no
// websocket): commands go to the page and the page's events are kept until asked for. The
// browser dies with the test process.
class DevToolsBrowser {
 public:
  // The chromium program on PATH, or nullopt when it is not installed.
  static std::optional<std::filesystem::path> Find();

  explicit DevToolsBrowser(const std::filesystem::path& program);
  DevToolsBrowser(const DevToolsBrowser&) = delete;
  DevToolsBrowser& operator=(const DevToolsBrowser&) = delete;
  ~DevToolsBrowser();

  // Sends a command to the page and returns its result; throws on an error reply or time-out.
  nlohmann::json Call(const std::string& method, const nlohmann::json& params = nlohmann::json::object());

  // The first kept event of that name, waiting for it at need; it and every event before it are
  // then dropped.
  nlohmann::json WaitFor(const std::string& event);
  void ForgetEvents() { events_.clear(); }

  // Goes to the address and waits until the page has loaded.
  void Navigate(const std::string& url);
  // Runs an expression in the page (outside its Content-Security-Policy) and returns its value.
  nlohmann::json Evaluate(const std::string& expression);
  // Runs an expression that makes the page go elsewhere, and waits for the new page to load.
  void EvaluateAndWaitForLoad(const std::string& expression);
  // The viewport as a PNG file.
  void Screenshot(const std::filesystem::path& file);

  std::string log() const;

 private:
  nlohmann::json Send(const std::string& method, const nlohmann::json& params, const std::string& session);
  // Reads one message, waiting until the deadline; throws when none comes.
  nlohmann::json Receive();

  testsupport::TempFolder dir_;
  int pid_ = -1;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  std::string buffer_;
  int nextId_ = 1;
  std::string session_;
  std::deque<nlohmann::json> events_;
  std::chrono::seconds timeout_{30};
};

}  // namespace record::test

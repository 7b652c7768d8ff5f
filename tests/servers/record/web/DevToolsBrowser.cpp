/*
 * Runs Chromium as a child process and talks to it in JSON messages, each ended by a NUL byte,
 * over a pair of pipes. The constructor starts the program, opens a page and attaches a session to
 * it, which later commands carry. A command is written with a fresh number, then messages are read
 * until the reply with that number comes; events met on the way are queued for later waits. The
 * buffer, queue and counter are shared without a lock, so one object belongs to one thread.
 */
#include "tests/servers/record/web/DevToolsBrowser.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/ChildProcess.h"

namespace record::test {

using testsupport::Clock;

namespace {

// Gathers six bits per character and emits a byte once eight are there. For "TW", T is 19 (010011)
// and W is 22 (010110): twelve bits, of which the top eight, 01001101, give 'M' and four stay for
// the next character. Used-up high bits remain in the accumulator and are masked off.
std::string DecodeBase64(std::string_view text) {
  std::array<int, 256> value{};
  value.fill(-1);
  const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) value[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    const int v = value[static_cast<unsigned char>(c)];
    if (v < 0) continue;  // padding
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

}  // namespace

// Takes the first match in PATH order, as a shell would, and falls back to the two usual folders
// when PATH is unset.
std::optional<std::filesystem::path> DevToolsBrowser::Find() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / "chromium";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

DevToolsBrowser::DevToolsBrowser(const std::filesystem::path& program) {
  // The pipe option makes the browser use descriptors 3 and 4 for the protocol. The profile lies
  // in dir_, so each instance starts fresh and several can run side by side.
  std::vector<std::string> argv{program.string(),
                                "--headless",
                                "--remote-debugging-pipe",
                                "--user-data-dir=" + (dir_.path() / "profile").string(),
                                "--no-first-run",
                                "--no-default-browser-check",
                                "--no-proxy-server",
                                "--disable-gpu",
                                "--disable-extensions",
                                "--disable-background-networking",
                                "--disable-component-update",
                                "--disable-default-apps",
                                "--disable-sync",
                                "--disable-features=Translate,MediaRouter,OptimizationHints",
                                "--password-store=basic",
                                "--hide-scrollbars",
                                "--mute-audio",
                                "about:blank"};
  // Chromium will not start its sandbox as root, which is what CI and the setup machines run as.
  if (geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");

  int in[2];
  int out[2];
  // Close-on-exec keeps the parent's ends out of the browser. If it inherited the write end of its
  // own command pipe, it would not see end of file when this process dies.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const std::string logPath = (dir_.path() / "chromium.log").string();
  const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  testsupport::ExecArgs exec(std::move(argv), {});
  const std::array<int, 2> pass{in[0], out[1]};  // the browser reads commands on 3, writes on 4
  pid_ = testsupport::Spawn(exec, logFd, logFd, pass);
  // The parent must drop the browser's ends: while it held out[1] itself, a read would block
  // instead of reporting that the browser has gone.
  close(in[0]);
  close(out[1]);
  close(logFd);
  toBrowser_ = in[1];
  fromBrowser_ = out[0];

  // The destructor does not run for an object whose constructor throws, so the process and the
  // pipes are cleaned up here.
  try {
    // These two commands address the browser itself and so carry no session. With flatten, later
    // messages name the page by a sessionId field, which Call fills in from session_.
    const std::string target = Send("Target.createTarget", {{"url", "about:blank"}}, {})["targetId"];
    session_ = Send("Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, {})["sessionId"];
    // Events are sent only for enabled domains; without Page.enable the load waits below would
    // time out.
    for (const char* domain : {"Page.enable", "Runtime.enable", "Network.enable"}) Call(domain);
  } catch (...) {
    testsupport::KillAndReap(pid_);
    close(toBrowser_);
    close(fromBrowser_);
    throw;
  }
}

DevToolsBrowser::~DevToolsBrowser() {
  // Closing lets the browser end its own renderers; the profile folder goes with dir_ after it.
  const std::string close = nlohmann::json{{"id", nextId_++}, {"method", "Browser.close"}}.dump() + '\0';
  // If the request cannot be written, or the browser is still running after ten seconds, it is
  // killed, so no process is left behind.
  if (write(toBrowser_, close.data(), close.size()) < 0 || !testsupport::WaitUntil(pid_, Clock::now() + std::chrono::seconds(10))) {
    testsupport::KillAndReap(pid_);
  }
  ::close(toBrowser_);
  ::close(fromBrowser_);
}

nlohmann::json DevToolsBrowser::Call(const std::string& method, const nlohmann::json& params) {
  return Send(method, params, session_);
}

nlohmann::json DevToolsBrowser::Send(const std::string& method, const nlohmann::json& params,
                                     const std::string& session) {
  const int id = nextId_++;
  nlohmann::json message{{"id", id}, {"method", method}, {"params", params}};
  if (!session.empty()) message["sessionId"] = session;
  const std::string text = message.dump() + '\0';
  if (write(toBrowser_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("cannot write to the browser:\n" + log());
  }
  for (;;) {
    nlohmann::json reply = Receive();
    if (!reply.contains("id")) {
      events_.push_back(std::move(reply));
      continue;
    }
    // An answer to another number, such as a late one to a command that timed out, is dropped.
    if (reply["id"] != id) continue;
    if (reply.contains("error")) throw std::runtime_error(method + " failed: " + reply["error"].dump());
    return reply["result"];
  }
}

// The deadline covers the whole message, however many reads it takes. One read may bring several
// messages or part of one: the text up to the first NUL is returned and the rest stays in buffer_
// for the next call.
nlohmann::json DevToolsBrowser::Receive() {
  const auto deadline = Clock::now() + timeout_;
  for (;;) {
    const std::size_t end = buffer_.find('\0');
    if (end != std::string::npos) {
      nlohmann::json message = nlohmann::json::parse(buffer_.substr(0, end));
      buffer_.erase(0, end + 1);
      return message;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{fromBrowser_, POLLIN, 0};
    // Time is checked before polling, because poll takes a negative timeout as no limit.
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) == 0) {
      throw std::runtime_error("the browser did not answer in time:\n" + log());
    }
    std::array<char, 65536> chunk;
    const ssize_t n = read(fromBrowser_, chunk.data(), chunk.size());
    if (n <= 0) throw std::runtime_error("the browser closed its pipe:\n" + log());
    buffer_.append(chunk.data(), static_cast<std::size_t>(n));
  }
}

// Looks through the queued events before reading more, so an event that arrived during an earlier
// command still counts. Non-matching events are discarded on the way, which makes the order of
// successive waits matter.
nlohmann::json DevToolsBrowser::WaitFor(const std::string& event) {
  for (;;) {
    while (!events_.empty()) {
      nlohmann::json next = std::move(events_.front());
      events_.pop_front();
      if (next["method"] == event) return next["params"];
    }
    nlohmann::json message = Receive();
    if (!message.contains("id")) events_.push_back(std::move(message));
  }
}

void DevToolsBrowser::Navigate(const std::string& url) {
  // An old load event left in the queue would end the wait below too early. The new one may come
  // before the command's reply; Send then queues it, so it is not lost.
  ForgetEvents();
  const nlohmann::json result = Call("Page.navigate", {{"url", url}});
  // A failed load comes back as an ordinary reply with this field, which Send does not treat as an
  // error.
  if (result.contains("errorText")) throw std::runtime_error("cannot load " + url + ": " + result["errorText"].dump());
  WaitFor("Page.loadEventFired");
}

nlohmann::json DevToolsBrowser::Evaluate(const std::string& expression) {
  // Returning by value gives the result as JSON instead of a handle to an object in the page.
  const nlohmann::json result = Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
  if (result.contains("exceptionDetails")) {
    throw std::runtime_error("evaluating `" + expression + "` threw " + result["exceptionDetails"].dump());
  }
  // An expression that yields undefined has no value field and becomes null.
  return result["result"].value("value", nlohmann::json());
}

void DevToolsBrowser::EvaluateAndWaitForLoad(const std::string& expression) {
  ForgetEvents();
  Evaluate(expression);
  WaitFor("Page.loadEventFired");
}

void DevToolsBrowser::Screenshot(const std::filesystem::path& file) {
  const nlohmann::json shot = Call("Page.captureScreenshot", {{"format", "png"}});
  std::ofstream(file, std::ios::binary) << DecodeBase64(shot["data"].get<std::string>());
}

std::string DevToolsBrowser::log() const {
  std::ifstream in(dir_.path() / "chromium.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace record::test

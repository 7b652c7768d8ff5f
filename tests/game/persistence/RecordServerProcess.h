#pragma once
// The real record server, run as a child process for one test: SQLite in a temporary folder,
// 127.0.0.1 and a port it picks itself. The program is found beside this test program in the
// build tree (<build>/tests/game/<test> -> <build>/apps/record_server/archery-record-server).
// It is killed with the test process if that dies, and stopped in the destructor otherwise.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace game::testing {

class RecordServerProcess {
 public:
  // `environment`: extra "NAME=value" entries, such as the write key.
  explicit RecordServerProcess(const std::vector<std::string>& environment = {}) {
    const std::filesystem::path program = Program();
    if (!std::filesystem::exists(program))
      throw std::runtime_error("no record server at " + program.string() + "; build the target archery-record-server");
    std::vector<std::string> args{program.string(), "--listen", "127.0.0.1:0", "--db",
                                  "sqlite:" + (folder_.path() / "records.db").string(), "--threads", "32"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), environment.begin(), environment.end());
    Spawn(args, env);
    port_ = ReadPort();
  }
  ~RecordServerProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    bool exited = false;
    for (int i = 0; i < 500 && !exited; ++i) {
      exited = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
      if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!exited) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) ::close(stdout_);
  }
  RecordServerProcess(const RecordServerProcess&) = delete;
  RecordServerProcess& operator=(const RecordServerProcess&) = delete;

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Sets the version CheckVersion answers "1" for, on the running server's database, as an
  // operator does; true when the program succeeded.
  bool SetVersion(const std::string& game, const std::string& version) const {
    std::vector<std::string> args{Program().string(), "set-version", game, version,
                                  "--db", "sqlite:" + (folder_.path() / "records.db").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    // The running server reads the versions again about once a second and says when one changed.
    const std::string changed = "current version of " + game + " is now " + version;
    for (int i = 0; i < 500 && LinesLogged(changed) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
  }

  // How many requests for `path` the server has logged (one stderr line each, once answered).
  int RequestsLogged(const std::string& path) const { return LinesLogged(path); }
  int LinesLogged(const std::string& text) const {
    std::ifstream in(folder_.path() / "server.log");
    int count = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }

  static std::filesystem::path Program() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path().parent_path() / "apps" / "record_server" / "archery-record-server";
  }

 private:
  // Everything is made before fork: only async-signal-safe calls may come between fork and exec.
  void Spawn(std::vector<std::string>& args, std::vector<std::string>& env) {
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string logPath = (folder_.path() / "server.log").string();
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(127);
      ::dup2(out[1], 1);
      ::dup2(log, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(log);
    stdout_ = out[0];
  }

  // The first line is "listening on 127.0.0.1:PORT"; a sanitised build takes a moment to get there.
  int ReadPort() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{stdout_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(stdout_, buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<size_t>(n));
    }
    const size_t colon = line.rfind(':');
    if (line.find("listening on ") == std::string::npos || colon == std::string::npos)
      throw std::runtime_error("the record server did not start; it printed \"" + line + "\"");
    return std::stoi(line.substr(colon + 1));
  }

  testsupport::TempFolder folder_;
  pid_t pid_ = -1;
  int stdout_ = -1;
  int port_ = 0;
};

}  // namespace game::testing

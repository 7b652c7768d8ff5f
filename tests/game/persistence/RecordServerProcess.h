#pragma once
// The real record server, run as a child process for one test: SQLite in a temporary folder,
// 127.0.0.1 and a port it picks itself. The program is found beside this test program in the
// build tree (<build>/tests/game/<test> -> <build>/apps/record_server/archery-record-server).
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace game::testing {

class RecordServerProcess {
 public:
  // `environment`: extra "NAME=value" entries, such as the write key.
  explicit RecordServerProcess(const std::vector<std::string>& environment = {}) {
    if (!std::filesystem::exists(Program()))
      throw std::runtime_error("no record server at " + Program().string() + "; build the target archery-record-server");
    server_ = std::make_unique<testsupport::ServerProcess>(
        Program().string(), std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", database(), "--threads", "32"},
        environment);
  }

  std::string baseUrl() const { return "http://" + server_->address(); }

  // Sets the version CheckVersion answers "1" for, on the running server's database, as an
  // operator does; true when the program succeeded.
  bool SetVersion(const std::string& game, const std::string& version) const {
    if (testsupport::RunProcess({Program().string(), "set-version", game, version, "--db", database()}).exitCode != 0)
      return false;
    // The running server reads the versions again about once a second and says when one changed.
    const std::string changed = "current version of " + game + " is now " + version;
    for (int i = 0; i < 500 && LinesLogged(changed) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
  }

  // How many requests for `path` the server has logged (one stderr line each, once answered).
  int RequestsLogged(const std::string& path) const { return LinesLogged(path); }
  // The server logs a request once it has answered it, which may come a moment after the reply:
  // waits up to 5 s for `count` of them, and says whether exactly that many came.
  bool Logged(const std::string& path, int count) const {
    for (int i = 0; i < 500 && RequestsLogged(path) < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return RequestsLogged(path) == count;
  }
  int LinesLogged(const std::string& text) const { return server_->LinesLogged(text); }

  static std::filesystem::path Program() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path().parent_path() / "apps" / "record_server" / "archery-record-server";
  }

 private:
  std::string database() const { return "sqlite:" + (folder_.path() / "records.db").string(); }

  testsupport::TempFolder folder_;
  std::unique_ptr<testsupport::ServerProcess> server_;
};

}  // namespace game::testing

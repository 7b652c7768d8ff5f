#pragma once

// Helpers shared by the record server's tests: temporary folders, private PostgreSQL schemas,
// and the server program run as a child process.

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace record_test {

// Unique within this machine for the life of the process, for names of files and schemas.
std::string unique_name(std::string_view prefix);

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// ARCHERY_TEST_POSTGRES, when it is set.
std::optional<std::string> postgres_base_url();

// A schema of its own on the test database, dropped afterwards, so tests can run side by side.
class PostgresSchema {
 public:
  explicit PostgresSchema(const std::string& base_url);
  PostgresSchema(const PostgresSchema&) = delete;
  PostgresSchema& operator=(const PostgresSchema&) = delete;
  ~PostgresSchema();
  // The base URL with the schema as the search path.
  const std::string& url() const { return url_; }

 private:
  std::string base_url_;
  std::string schema_;
  std::string url_;
};

enum class Backend { memory, sqlite, postgres };
std::string backend_name(Backend backend);
// Names the parameter in test listings instead of its bytes.
inline void PrintTo(Backend backend, std::ostream* out) { *out << backend_name(backend); }

// A fresh database of the given kind, as a --db location. Empty when the backend is not
// available here (PostgreSQL without ARCHERY_TEST_POSTGRES); the caller skips then.
class TestDatabase {
 public:
  explicit TestDatabase(Backend backend);
  bool available() const { return !location_.empty(); }
  const std::string& location() const { return location_; }

 private:
  TempDir dir_;
  std::optional<PostgresSchema> schema_;
  std::string location_;
};

struct ProcessResult {
  int exit_code = -1;  // -1 when it did not exit by itself in time
  std::string out;
};

// Runs a program (no shell) and collects its standard output; killed after `timeout`.
ProcessResult run_process(const std::vector<std::string>& argv,
                          std::chrono::seconds timeout = std::chrono::seconds(30));

// The server program as a child. It dies with the test process, so a crashed test leaves no
// server behind.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> args, std::vector<std::string> extra_env = {});
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess();

  int port() const { return port_; }
  std::string url(std::string_view path) const;

  // Sends the signal and waits for the exit; the exit code, or -1 after `timeout` (it is then
  // killed).
  int stop(int signal, std::chrono::seconds timeout = std::chrono::seconds(20));
  std::string log() const;

 private:
  int pid_ = -1;
  int stdout_fd_ = -1;
  int port_ = 0;
  TempDir log_dir_;
};

struct HttpReply {
  int status = 0;  // 0 when curl got no reply at all
  std::string body;
};

// A form post made by curl, each field a literal text part.
HttpReply curl_form(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                    const std::vector<std::string>& extra_args = {});

}  // namespace record_test

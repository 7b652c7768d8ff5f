#include "support.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace record_test {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the child to exit until the deadline; its exit code, or -1 if killed by a signal.
std::optional<int> wait_until(int pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const int done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void kill_and_reap(int pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Everything for the child is built before fork: between fork and exec only async-signal-safe
// calls are allowed.
struct Exec {
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<char*> argv;
  std::vector<char*> envp;

  Exec(std::vector<std::string> a, const std::vector<std::string>& extra_env) : args(std::move(a)) {
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
  }
};

// Forks and execs; the child's stdout goes to `out_fd` and its stderr to `err_fd`, and it is
// killed when this thread's process dies.
int spawn(Exec& exec, int out_fd, int err_fd) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    _exit(127);
  }
  return pid;
}

std::string read_available(int fd, Clock::time_point deadline, bool until_newline) {
  std::string out;
  char buffer[4096];
  for (;;) {
    if (until_newline && out.find('\n') != std::string::npos) return out;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return out;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string with_search_path(const std::string& base, const std::string& schema) {
  return base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

void run_sql(const std::string& url, const std::string& sql) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach ARCHERY_TEST_POSTGRES: " + message);
  }
  PGresult* result = PQexec(conn, sql.c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  const std::string message = PQerrorMessage(conn);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error(sql + ": " + message);
}

}  // namespace

std::string unique_name(std::string_view prefix) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  std::ostringstream out;
  out << prefix << getpid() << "_" << std::hex << salt << "_" << counter.fetch_add(1);
  return out.str();
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / (unique_name("archery_record_") + "_XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::optional<std::string> postgres_base_url() {
  const char* url = std::getenv("ARCHERY_TEST_POSTGRES");
  if (!url || !*url) return std::nullopt;
  return std::string(url);
}

PostgresSchema::PostgresSchema(const std::string& base_url)
    : base_url_(base_url), schema_(unique_name("rec_")), url_(with_search_path(base_url, schema_)) {
  run_sql(base_url_, "CREATE SCHEMA " + schema_);
}

PostgresSchema::~PostgresSchema() {
  try {
    run_sql(base_url_, "DROP SCHEMA " + schema_ + " CASCADE");
  } catch (const std::exception& error) {
    ADD_FAILURE() << error.what();
  }
}

std::string backend_name(Backend backend) {
  switch (backend) {
    case Backend::memory: return "Memory";
    case Backend::sqlite: return "SQLite";
    case Backend::postgres: return "PostgreSQL";
  }
  return "?";
}

TestDatabase::TestDatabase(Backend backend) {
  if (backend == Backend::memory) {
    location_ = "memory:";
    return;
  }
  if (backend == Backend::sqlite) {
    location_ = "sqlite:" + (dir_.path() / "records.db").string();
    return;
  }
  if (const auto base = postgres_base_url()) {
    schema_.emplace(*base);
    location_ = schema_->url();
  }
}

ProcessResult run_process(const std::vector<std::string>& argv, std::chrono::seconds timeout) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  Exec exec(argv, {});
  const int pid = spawn(exec, out[1], 2);
  close(out[1]);
  const auto deadline = Clock::now() + timeout;
  ProcessResult result;
  result.out = read_available(out[0], deadline, false);
  close(out[0]);
  const auto code = wait_until(pid, deadline);
  if (!code) {
    kill_and_reap(pid);
    return result;
  }
  result.exit_code = *code;
  return result;
}

ServerProcess::ServerProcess(std::vector<std::string> args, std::vector<std::string> extra_env) {
  std::vector<std::string> argv{RECORD_SERVER_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const std::string log_path = (log_dir_.path() / "server.log").string();
  const int log_fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Exec exec(std::move(argv), extra_env);
  pid_ = spawn(exec, out[1], log_fd);
  close(out[1]);
  close(log_fd);
  stdout_fd_ = out[0];

  // A sanitised debug build takes a moment to start.
  const std::string line = read_available(stdout_fd_, Clock::now() + std::chrono::seconds(30), true);
  const std::string prefix = "listening on ";
  const auto at = line.find(prefix);
  const auto colon = line.rfind(':');
  if (at == std::string::npos || colon == std::string::npos) {
    kill_and_reap(pid_);
    pid_ = -1;
    throw std::runtime_error("the server did not start; it printed \"" + line + "\" and logged:\n" + log());
  }
  port_ = std::stoi(line.substr(colon + 1));
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) kill_and_reap(pid_);
  if (stdout_fd_ >= 0) close(stdout_fd_);
  if (::testing::Test::HasFailure()) std::cerr << "--- server log ---\n" << log() << "------------------\n";
}

std::string ServerProcess::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int ServerProcess::stop(int signal, std::chrono::seconds timeout) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  const auto code = wait_until(pid_, Clock::now() + timeout);
  if (!code) kill_and_reap(pid_);
  pid_ = -1;
  return code.value_or(-1);
}

std::string ServerProcess::log() const {
  std::ifstream in(log_dir_.path() / "server.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

HttpReply curl_form(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                    const std::vector<std::string>& extra_args) {
  const std::string marker = "\n#status=";
  std::vector<std::string> argv{"/usr/bin/curl", "-s", "--max-time", "20", "-w", marker + "%{http_code}"};
  for (const auto& [name, value] : fields) {
    argv.push_back("--form-string");
    argv.push_back(name + "=" + value);
  }
  argv.insert(argv.end(), extra_args.begin(), extra_args.end());
  argv.push_back(url);
  const ProcessResult ran = run_process(argv);
  HttpReply reply;
  const auto at = ran.out.rfind(marker);
  if (at == std::string::npos) return reply;
  reply.body = ran.out.substr(0, at);
  reply.status = std::stoi(ran.out.substr(at + marker.size()));
  return reply;
}

}  // namespace record_test

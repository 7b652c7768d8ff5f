/*
 * Starts gnuplot as a child process in the given folder, gathers its error output through a pipe
 * and turns its exit into a Result. Run reads the pipe to its end before it waits for the child,
 * and the message is filled in only when nothing was drawn.
 */
#include "apps/balance/Gnuplot.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace balance {

namespace {

// Everything gnuplot writes to its error stream; it says little, so one pipe read to its end
// cannot fill up and stall it.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      // A signal can interrupt the read before any data comes; that is no error, so it is tried
      // again.
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// gnuplot names the failing line at the end of what it says.
std::string Tail(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text.size() > 400 ? "..." + text.substr(text.size() - 400) : text;
}

}  // namespace

Gnuplot::Result Gnuplot::Run(const std::filesystem::path& folder, const std::string& scriptFile) const {
  int errors[2];
  // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes as its error
  // stream stays open.
  if (::pipe2(errors, O_CLOEXEC) != 0) return {Outcome::Failed, std::string("cannot start gnuplot: ") + std::strerror(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Changes directory in the child only, so this process keeps its own.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  std::vector<std::string> args{program_, scriptFile};
  // These pointers refer into args, which must outlive the spawn; exec needs the closing null.
  std::vector<char*> argv{args[0].data(), args[1].data(), nullptr};
  pid_t pid = 0;
  int spawned = ::posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's write end is closed next; while it stayed open, ReadAll would never see the end
  // of the pipe.
  posix_spawn_file_actions_destroy(&actions);
  ::close(errors[1]);
  if (spawned != 0) {
    ::close(errors[0]);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (spawned == ENOENT)
      return {Outcome::Missing, "\"" + program_ + "\" is not installed (Debian package gnuplot-nox); the report has no plots"};
    return {Outcome::Failed, "cannot start \"" + program_ + "\": " + std::strerror(spawned)};
  }
  std::string said = ReadAll(errors[0]);
  ::close(errors[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {Outcome::Drawn, {}};
  std::string how = WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status)) : "was killed";
  return {Outcome::Failed, "\"" + program_ + "\" " + how + " on " + scriptFile + ": " + Tail(said)};
}

}  // namespace balance

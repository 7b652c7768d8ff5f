#include "engine/platform/DesktopIntentLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"

extern char** environ;

namespace engine {

IntentLauncher& IntentLauncher::Of(World& world) { return world.Service<DesktopIntentLauncher>(); }

bool DesktopIntentLauncher::StartActivity(const AndroidIntent& intent) {
  if (refusing_) {
    Log::Errorf("Intent refused: {}", intent.Describe());
    return false;
  }
  Log::Infof("Intent: {}", intent.Describe());
  const std::string& url = world_.Service<BuildConfig>().settings.storePageUrl;
  if (!url.empty() && !OpenAddress(url)) return false;
  started_.push_back(intent);
  return true;
}

// The address is handed over as one argument, never through a shell. The opener passes the address
// to the desktop's browser and returns, so it is waited for: its status says whether that worked.
bool DesktopIntentLauncher::OpenAddress(const std::string& url) const {
  std::string program = "xdg-open";
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Log::Errorf("The store page \"{}\" could not be opened: {}", url, std::strerror(error));
    return false;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status))
    Log::Errorf("The store page \"{}\" could not be opened: xdg-open ended with exit status {}", url,
                WEXITSTATUS(status));
  else
    Log::Errorf("The store page \"{}\" could not be opened: xdg-open did not finish", url);
  return false;
}

}  // namespace engine

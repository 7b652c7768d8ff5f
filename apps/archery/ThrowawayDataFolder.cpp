/*
 * Creates a uniquely named temporary folder, makes it the world's data folder, and deletes it with
 * its contents on destruction.
 */
#include "apps/archery/ThrowawayDataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/PersistentData.h"

namespace app {

ThrowawayDataFolder::ThrowawayDataFolder(engine::World& world) {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "archery-autoplay-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so pattern holds the real name afterwards. It
  // is not called when the temporary directory lookup failed, which is why the warning picks
  // between error and errno.
  if (error || !mkdtemp(pattern.data())) {
    engine::Log::Warningf("Autoplay: no folder of its own for the match's saves ({}); using the data folder",
                          error ? error.message() : std::strerror(errno));
    return;
  }
  path_ = pattern;
  world.Service<engine::PersistentData>().SetOverride(path_);
  world.Service<engine::BuildConfig>().settings.saveKeyStrength = engine::KeyStrength::Min;
}

ThrowawayDataFolder::~ThrowawayDataFolder() {
  // An empty path means no folder was made, so there is nothing to delete.
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace app

#pragma once
// The application's persistent data folder, where saves live. On the desktop:
//   the folder set here (the command line's --data-dir, or a test's temporary folder),
//   else $ARCHERY_DATA_DIR,
//   else $XDG_DATA_HOME/<app folder>   (only an absolute XDG_DATA_HOME counts),
//   else $HOME/.local/share/<app folder>,
//   else <app folder>-data in the working folder.
// The app folder name is the build settings' app.folderName.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/Environment.h"

namespace engine {

class PersistentData final : public WorldService {
 public:
  explicit PersistentData(World& world);

  // Created on first use; a folder that cannot be made is logged once and still returned, so the
  // save that follows reports its own error.
  const std::filesystem::path& persistentDataPath();
  void SetOverride(std::filesystem::path folder);
  // Tests resolve against a made-up environment.
  void SetEnvironment(EnvReader env);

  static std::filesystem::path Resolve(std::string_view appFolder, const EnvReader& env);

 private:
  World& world_;
  EnvReader env_;
  std::optional<std::filesystem::path> override_;
  std::optional<std::filesystem::path> resolved_;
};

}  // namespace engine

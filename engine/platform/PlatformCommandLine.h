#pragma once
// The platform's command-line options, for every program that runs a world:
//   --settings FILE      the build settings file (default: the one the build ships)
//   --set KEY=VALUE      a build setting, again and again
//   --data-dir DIR       the persistent data folder
//   --language L         "Korean", "ko_KR.UTF-8", ...
//   --platform P         android | desktop
//   --reachability R     none | carrier | lan
//   --device-model TEXT
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace CLI {
class App;
}

namespace engine {

struct PlatformCommandLine {
  std::string settingsFile;
  std::vector<std::string> settingOverrides;
  std::string dataDir;
  std::string language;
  std::string platform;
  std::string reachability;
  std::string deviceModel;

  void AddOptions(CLI::App& app);
  // Loads the settings and sets the device and folder overrides into `world`. Every fault is
  // logged and gathered in `error`; on false the program should stop rather than run half-set.
  // The shipped settings file may be absent (a copied binary); one named on the command line may not.
  bool Apply(World& world, std::string* error = nullptr) const;
};

}  // namespace engine

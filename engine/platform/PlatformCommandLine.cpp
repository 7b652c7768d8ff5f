/*
 * Declares the platform's command-line options and applies the parsed values to the world's
 * services. AddOptions binds the options to this object's fields, so the object must outlive the
 * parse, and Apply comes after it. Apply does not stop at the first bad value: it gathers the
 * faults, applies what is valid and returns false if there was any fault.
 */
#include "engine/platform/PlatformCommandLine.h"

#include <CLI/CLI.hpp>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/PersistentData.h"

namespace engine {

void PlatformCommandLine::AddOptions(CLI::App& app) {
  app.add_option("--settings", settingsFile, "Build settings file (default: the one this build ships)");
  // Each --set takes exactly one value. Without the limit below, a vector option would also
  // swallow the plain arguments that follow it.
  app.add_option("--set", settingOverrides, "Override a build setting, KEY=VALUE; may be repeated")
      ->allow_extra_args(false);
  app.add_option("--data-dir", dataDir, "Persistent data folder, where saves go");
  app.add_option("--language", language, "System language to report: a name (Korean) or a locale (ko_KR.UTF-8)");
  app.add_option("--platform", platform, "Platform to report: android or desktop");
  app.add_option("--reachability", reachability, "Internet reachability to report: none, carrier or lan");
  app.add_option("--device-model", deviceModel, "Device model to report");
}

bool PlatformCommandLine::Apply(World& world, std::string* error) const {
  std::vector<std::string> faults;
  std::filesystem::path file = settingsFile;
  // Only the default file may be absent. A file named on the command line goes to Load as it
  // stands, even if it does not exist.
  if (file.empty()) {
    std::error_code ec;
    file = BuildSettings::DefaultFile();
    // The error code keeps this from throwing; a path that cannot be checked counts as absent.
    if (!std::filesystem::exists(file, ec)) {
      Log::Infof("No build settings file at \"{}\"; using the compiled-in settings", file.string());
      file.clear();
    }
  }
  std::string settingsFault;
  // Must stay the first fault added, because the logging loop at the end skips entry 0 when the
  // settings failed.
  if (!world.Service<BuildConfig>().Load(file, settingOverrides, &settingsFault)) faults.push_back(settingsFault);

  Device& device = world.Service<Device>();
  if (!language.empty()) {
    if (auto l = Device::ParseLanguage(language)) device.SetSystemLanguage(*l);
    else faults.push_back(fmt::format("--language \"{}\" is neither a language name nor a locale", language));
  }
  if (platform == "android") device.SetPlatform(RuntimePlatform::Android);
  else if (platform == "desktop") device.SetPlatform(RuntimePlatform::Desktop);
  else if (!platform.empty()) faults.push_back(fmt::format("--platform \"{}\": expected android or desktop", platform));
  // An option left empty matches no branch and leaves the device's own value alone.
  if (reachability == "none") device.SetInternetReachability(NetworkReachability::NotReachable);
  else if (reachability == "carrier") device.SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  else if (reachability == "lan") device.SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  else if (!reachability.empty())
    faults.push_back(fmt::format("--reachability \"{}\": expected none, carrier or lan", reachability));
  if (!deviceModel.empty()) device.SetDeviceModel(deviceModel);
  if (!dataDir.empty()) world.Service<PersistentData>().SetOverride(dataDir);

  std::string all;
  for (const std::string& f : faults) {
    all += (all.empty() ? "" : "\n") + f;
  }
  // The settings' faults were logged as they were found; the rest are logged here.
  for (size_t i = settingsFault.empty() ? 0 : 1; i < faults.size(); ++i) Log::Error(faults[i]);
  // Written on success too, as an empty string, so an old message does not linger.
  if (error) *error = all;
  return faults.empty();
}

}  // namespace engine

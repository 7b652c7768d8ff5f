/*
 * Replaces the settings even when there are faults; `error`, if given, is overwritten and ends up
 * empty on success.
 */
#include "engine/platform/BuildConfig.h"

namespace engine {

bool BuildConfig::Load(const std::filesystem::path& file, std::span<const std::string> overrides, std::string* error) {
  std::string faults;
  settings = BuildSettings::Load(file, overrides, &faults);
  if (error) *error = faults;
  return faults.empty();
}

}  // namespace engine

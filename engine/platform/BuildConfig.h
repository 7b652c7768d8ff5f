#pragma once
// The build settings of one world. Until the program loads its file they are the compiled-in
// defaults, which match the shipped config/build-settings.json.
#include <filesystem>

#include "engine/core/World.h"
#include "engine/platform/BuildSettings.h"

namespace engine {

class BuildConfig final : public WorldService {
 public:
  explicit BuildConfig(World&) {}

  BuildSettings settings;

  // Loads the file and overrides into this world; see BuildSettings::Load for the fault rules.
  bool Load(const std::filesystem::path& file, std::span<const std::string> overrides, std::string* error = nullptr);
};

}  // namespace engine

/*
 * Works out where saves go and creates that folder the first time it is asked for. The result is
 * cached in resolved_ until an override or another environment is set.
 */
#include "engine/platform/PersistentData.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"

namespace engine {

PersistentData::PersistentData(World& world) : world_(world), env_(ProcessEnvironment()) {
  world_.Service<BuildConfig>();
}

std::filesystem::path PersistentData::Resolve(std::string_view appFolder, const EnvReader& env) {
  auto nonEmpty = [&](const char* name) -> std::optional<std::string> {
    std::optional<std::string> v = env(name);
    // A variable that is set but empty counts as unset, so the search goes on to the next choice.
    return v && !v->empty() ? v : std::nullopt;
  };
  if (auto dir = nonEmpty("ARCHERY_DATA_DIR")) return *dir;
  if (auto xdg = nonEmpty("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
    return std::filesystem::path(*xdg) / appFolder;
  if (auto home = nonEmpty("HOME")) return std::filesystem::path(*home) / ".local" / "share" / appFolder;
  return std::filesystem::path(std::string(appFolder) + "-data");
}

void PersistentData::SetOverride(std::filesystem::path folder) {
  override_ = std::move(folder);
  // Drops the cached path, so the next request resolves again and creates the new folder.
  resolved_.reset();
}

void PersistentData::SetEnvironment(EnvReader env) {
  env_ = std::move(env);
  resolved_.reset();
}

const std::filesystem::path& PersistentData::persistentDataPath() {
  if (resolved_) return *resolved_;
  resolved_ = override_ ? *override_ : Resolve(world_.Service<BuildConfig>().settings.appFolderName, env_);
  // With an error code the call reports failure here instead of throwing.
  std::error_code ec;
  std::filesystem::create_directories(*resolved_, ec);
  if (ec) Log::Errorf("Persistent data folder \"{}\" cannot be made: {}", resolved_->string(), ec.message());
  return *resolved_;
}

}  // namespace engine

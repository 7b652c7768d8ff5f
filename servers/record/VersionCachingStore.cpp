/*
 * Answers version queries from a map in memory that a background thread replaces with the inner
 * store's versions at a fixed interval. One mutex guards the map, shared by readers and exclusive
 * for changes; a second one guards only the stop flag that ends the thread.
 */
#include "servers/record/VersionCachingStore.h"

#include <spdlog/spdlog.h>

namespace record {

VersionCachingStore::VersionCachingStore(RecordStore& inner, std::chrono::milliseconds refresh)
    : inner_(inner), refresh_(refresh) {
  const std::map<std::string, std::string> versions = inner_.Versions();
  versions_.insert(versions.begin(), versions.end());
  // Started last, when the map is filled and every member the thread uses has been built.
  refresher_ = std::thread([this] { Loop(); });
}

VersionCachingStore::~VersionCachingStore() {
  {
    const std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopChanged_.notify_all();
  // Waits for a refresh under way to finish, so the inner store must outlive this object.
  refresher_.join();
}

std::optional<std::string> VersionCachingStore::CurrentVersion(std::string_view game) {
  const std::shared_lock lock(versionsMutex_);
  const auto found = versions_.find(game);
  if (found == versions_.end()) return std::nullopt;
  return found->second;
}

void VersionCachingStore::SetVersion(std::string_view game, std::string_view version) {
  // The database comes first: if it throws, the map keeps the old version and the caller gets the
  // error.
  inner_.SetVersion(game, version);
  const std::unique_lock lock(versionsMutex_);
  versions_.insert_or_assign(std::string(game), std::string(version));
}

std::map<std::string, std::string> VersionCachingStore::Versions() {
  const std::shared_lock lock(versionsMutex_);
  return {versions_.begin(), versions_.end()};
}

void VersionCachingStore::Refresh() {
  try {
    // Read before the lock is taken, so a slow database does not hold up CurrentVersion().
    const std::map<std::string, std::string> read = inner_.Versions();
    {
      const std::unique_lock lock(versionsMutex_);
      // An operator's set-version shows in the log when the server starts answering with it.
      for (const auto& [game, version] : read) {
        const auto known = versions_.find(game);
        if (known == versions_.end() || known->second != version)
          spdlog::info("current version of {} is now {}", game, version);
      }
      versions_ = {read.begin(), read.end()};
    }
    if (lastRefreshFailed_) spdlog::info("current versions read again from the database");
    lastRefreshFailed_ = false;
  } catch (const std::exception& error) {
    // Once per outage, not once per refresh.
    if (!lastRefreshFailed_) spdlog::warn("cannot read the current versions, answering with those known: {}", error.what());
    lastRefreshFailed_ = true;
  }
}

void VersionCachingStore::Loop() {
  std::unique_lock lock(stopMutex_);
  // Returns false when the interval has passed and true once stopping is set, even if that
  // happened during a refresh, when nobody was waiting for the notification.
  while (!stopChanged_.wait_for(lock, refresh_, [this] { return stopping_; })) {
    lock.unlock();
    Refresh();
    lock.lock();
  }
}

}  // namespace record

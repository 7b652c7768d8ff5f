#include "servers/record/ConnectionRegistry.h"

#include <vector>

#include "servers/record/Connection.h"

namespace record {

bool ConnectionRegistry::Add(const std::shared_ptr<Connection>& connection) {
  std::shared_ptr<Connection> evicted;
  {
    const std::lock_guard lock(mutex_);
    // Connections already told to close still count until they have: under a flood of new
    // connections that only errs towards closing one idle connection too many.
    if (live_.size() >= cap_) {
      evicted = LongestWaiting(Connection::Waiting::NextRequest);
      // A head that has been arriving for long is a client trickling bytes; one in earnest
      // sends its head in a moment.
      if (!evicted) evicted = LongestWaiting(Connection::Waiting::Head);
      if (!evicted) return false;
    }
    live_.emplace(connection.get(), connection);
  }
  if (evicted) evicted->Close();
  return true;
}

void ConnectionRegistry::Remove(const Connection* connection) {
  const std::lock_guard lock(mutex_);
  live_.erase(connection);
}

std::shared_ptr<Connection> ConnectionRegistry::LongestWaiting(Connection::Waiting what) const {
  std::shared_ptr<Connection> oldest;
  for (const auto& [raw, weak] : live_) {
    std::shared_ptr<Connection> candidate = weak.lock();
    if (!candidate || candidate->waiting() != what || candidate->closing()) continue;
    if (!oldest || candidate->waitingSince() < oldest->waitingSince()) oldest = std::move(candidate);
  }
  return oldest;
}

std::vector<std::shared_ptr<Connection>> ConnectionRegistry::Snapshot() const {
  std::vector<std::shared_ptr<Connection>> all;
  const std::lock_guard lock(mutex_);
  for (const auto& [raw, weak] : live_) {
    if (auto connection = weak.lock()) all.push_back(std::move(connection));
  }
  return all;
}

void ConnectionRegistry::DrainAll() {
  for (const auto& connection : Snapshot()) connection->Drain();
}

void ConnectionRegistry::CloseAll() {
  for (const auto& connection : Snapshot()) connection->Close();
}

std::size_t ConnectionRegistry::size() const {
  const std::lock_guard lock(mutex_);
  return live_.size();
}

}  // namespace record

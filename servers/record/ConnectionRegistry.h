#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "servers/record/Connection.h"

namespace record {

// Every open connection, so that the cap can be kept and a stop can reach them all.
class ConnectionRegistry {
 public:
  explicit ConnectionRegistry(std::size_t cap) : cap_(cap) {}

  // Registers a new connection. At the cap, the connection idle the longest is closed to make
  // room, or when none is idle the one whose head has been arriving the longest; when every one
  // is busy with a request, the new one is refused (false).
  bool Add(const std::shared_ptr<Connection>& connection);
  void Remove(const Connection* connection);

  // Asks every connection to finish its request under way and close.
  void DrainAll();
  void CloseAll();
  [[nodiscard]] std::size_t size() const;

 private:
  std::shared_ptr<Connection> LongestWaiting(Connection::Waiting what) const;
  std::vector<std::shared_ptr<Connection>> Snapshot() const;

  const std::size_t cap_;
  mutable std::mutex mutex_;
  std::unordered_map<const Connection*, std::weak_ptr<Connection>> live_;
};

}  // namespace record

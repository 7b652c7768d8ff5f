/*
 * Chooses the room server for a client from each server's last reported counts and the time a
 * would-be creator was last sent there.
 */
#include "servers/room/NameServer.h"

#include <algorithm>

namespace room {

void NameServer::Report(std::string_view address, const Status& status, double now) {
  for (Server& s : servers_)
    if (s.address == address) {
      s.last = status;
      s.reportedAt = now;
    }
}

std::optional<std::string> NameServer::MasterFor(std::string_view region, double now) {
  if (region != region_) return std::nullopt;
  if (servers_.empty()) return std::string();
  for (const Server& s : servers_)
    if (s.last.waitingRooms > 0) return s.address;
  // A server sent a creator at 10.0 gets the next clients too, until it reports again or 13.0 is
  // reached.
  for (const Server& s : servers_)
    if (s.creatorSentAt > s.reportedAt && now - s.creatorSentAt < kCreatorGraceSeconds) return s.address;
  auto fewest = std::min_element(servers_.begin(), servers_.end(),
                                 [](const Server& a, const Server& b) { return a.last.rooms < b.last.rooms; });
  fewest->creatorSentAt = now;
  return fewest->address;
}

}  // namespace room

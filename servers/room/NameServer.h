#pragma once
// The name server's answer to "which master serves region kr?". Alone it names no other
// address: the connection that asked serves as the master too. Given several room servers it
// spreads new rooms over them: a client goes where a room is waiting for a player, else where the
// last would-be creator was just sent (so two players arriving together meet), else to the server
// holding the fewest rooms. Room servers report their counts when polled; this class only decides.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "servers/room/Message.h"

namespace room {

class NameServer {
 public:
  explicit NameServer(std::string region) : region_(std::move(region)) {}

  void AddRoomServer(std::string address) { servers_.push_back({std::move(address), {}, -1, -1}); }
  const std::string& region() const { return region_; }

  void Report(std::string_view address, const Status& status, double now);
  // The master address for `region`: empty for "this connection", nothing for a region not served.
  std::optional<std::string> MasterFor(std::string_view region, double now);

 private:
  // A creator sent to a server is expected to show in its report within this many seconds.
  static constexpr double kCreatorGraceSeconds = 3.0;
  struct Server {
    std::string address;
    Status last;
    double reportedAt;
    double creatorSentAt;
  };
  std::string region_;
  std::vector<Server> servers_;
};

}  // namespace room

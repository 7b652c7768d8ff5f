#pragma once
// The room service over UDP: one ENet host, polled on one thread, with two channels (reliable
// and ordered for calls and room events, unreliable and sequenced for view streams). When it is
// given room servers it also acts as their name server: it keeps a link to each, asks for its
// counts twice a second, and sends each client to one of them.
#include <enet/enet.h>

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "servers/room/EnetAddress.h"
#include "servers/room/PeerLink.h"
#include "servers/room/RoomService.h"

namespace room {

struct EnetServerOptions {
  HostPort listen{"127.0.0.1", 5055};
  size_t maxPeers = 4095;  // ENet's own ceiling
  std::vector<std::string> roomServers;
};

class EnetServer final : public PeerLink {
 public:
  EnetServer(ServiceOptions service, EnetServerOptions options);
  ~EnetServer() override;
  EnetServer(const EnetServer&) = delete;
  EnetServer& operator=(const EnetServer&) = delete;

  // Opens the socket; the port it got (the system's pick for port 0). Throws when it cannot.
  uint16_t Bind();
  // Serves until Stop; Stop may come from another thread.
  void Run();
  void Stop() { stop_ = true; }

  RoomService& service() { return service_; }

  void Send(PeerId peer, Channel channel, std::span<const uint8_t> frame) override;
  void Drop(PeerId peer) override;

 private:
  struct RoomServerLink {
    std::string address;
    ENetAddress target{};
    ENetPeer* peer = nullptr;
    bool connected = false;
  };
  void Handle(const ENetEvent& event);
  void PollRoomServers();
  RoomServerLink* LinkOf(const ENetPeer* peer);
  double Now() const;

  ServiceOptions serviceOptions_;
  EnetServerOptions options_;
  RoomService service_;
  ENetHost* host_ = nullptr;
  std::unordered_map<PeerId, ENetPeer*> peers_;
  std::vector<RoomServerLink> links_;
  PeerId nextPeer_ = 1;
  std::atomic<bool> stop_{false};
};

}  // namespace room

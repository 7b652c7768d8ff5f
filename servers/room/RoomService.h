#pragma once
// The room service as plain logic: the name server's answer, the master with its named lobbies,
// and the rooms. A transport tells it who connected, what arrived and who went; it answers
// through a PeerLink. Everything a peer sends is checked here, once: a message that breaks a rule
// is refused with a logged reason and the peer told, and a peer that keeps doing it is dropped.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "servers/room/Message.h"
#include "servers/room/NameServer.h"
#include "servers/room/PeerLink.h"
#include "servers/room/Room.h"

namespace room {

struct ServiceOptions {
  std::string appId;
  std::string region = "kr";
  size_t maxRooms = 10'000;
  std::string roomNamePrefix = "room";
};

class RoomService {
 public:
  RoomService(ServiceOptions options, PeerLink& link);

  NameServer& nameServer() { return nameServer_; }
  const ServiceOptions& options() const { return options_; }
  // Seconds on the service's clock; the transport moves it, the name server's choices use it.
  void SetNow(double seconds) { now_ = seconds; }

  void Connected(PeerId peer);
  void Received(PeerId peer, std::span<const uint8_t> frame);
  void Disconnected(PeerId peer);

  size_t roomCount() const { return rooms_.size(); }
  size_t peerCount() const { return peers_.size(); }
  const Room* FindRoom(const std::string& name) const;
  Status status() const;

 private:
  struct Peer {
    bool greeted = false;
    std::string nickname;
    std::string lobby;
    std::string room;  // empty: not in a room
    int32_t actor = 0;
    int refusals = 0;  // within the window that began at refusalsSince
    double refusalsSince = 0;
  };

  void Handle(PeerId id, Peer& peer, const Message& message);
  void On(PeerId id, Peer& peer, const Hello& m);
  void On(PeerId id, Peer& peer, const AskRegion& m);
  void On(PeerId id, Peer& peer, const JoinLobby& m);
  void On(PeerId id, Peer& peer, const JoinRandom& m);
  void On(PeerId id, Peer& peer, const CreateRoom& m);
  void On(PeerId id, Peer& peer, const JoinRoom& m);
  void On(PeerId id, Peer& peer, const LeaveRoom& m);
  void On(PeerId id, Peer& peer, const SetNickname& m);
  void On(PeerId id, Peer& peer, const SetRoom& m);
  void On(PeerId id, Peer& peer, const Instantiate& m);
  void On(PeerId id, Peer& peer, const Destroy& m);
  void On(PeerId id, Peer& peer, const Rpc& m);
  void On(PeerId id, Peer& peer, const Stream& m);
  void On(PeerId id, Peer& peer, const StatusQuery& m);
  template <class M>
  void On(PeerId id, Peer& peer, const M& m);  // what only the service sends

  // Checks shared by several messages; each returns the reason for a refusal or "".
  std::string CheckName(std::string_view what, const std::string& name, bool mayBeEmpty) const;
  std::string CheckOptions(const RoomOptions& options) const;
  Room* RoomOf(const Peer& peer);

  void Enter(PeerId id, Peer& peer, Room& room);
  void Leave(PeerId id, Peer& peer, bool becomeInactive);
  void JoinFails(PeerId id, Op request, JoinError code, std::string_view message);

  void Refuse(PeerId id, Peer& peer, Op request, std::string_view reason, bool breaksRule = true);
  void Send(PeerId id, const Message& message);
  void SendFrame(PeerId id, Channel channel, std::span<const uint8_t> frame) { link_.Send(id, channel, frame); }
  // To every member of the room but `except` (0: to all).
  void Broadcast(const Room& room, const Message& message, int32_t except);
  void BroadcastFrame(const Room& room, Channel channel, std::span<const uint8_t> frame, int32_t except);

  ServiceOptions options_;
  PeerLink& link_;
  NameServer nameServer_;
  double now_ = 0;
  std::unordered_map<PeerId, Peer> peers_;
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::map<std::string, std::vector<std::string>> lobbies_;  // lobby -> its rooms, oldest first
  uint64_t roomsNamed_ = 0;
};

}  // namespace room

#pragma once
// The world's multiplayer client. It goes to the name server, asks for the master of its region,
// joins a lobby and a room there, and relays remote calls, network-created objects and view
// streams. Everything the service says is taken in at the start of the frame and handed to the
// world's components right there, on the main thread; while a scene is loading it waits, so a
// call meant for the coming scene is not lost. What this client sends goes out at the end of the
// frame (view streams at the send rate), or at once on Flush.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/NetworkConditions.h"
#include "engine/net/NetworkPlayer.h"
#include "engine/net/NetworkRoom.h"
#include "engine/net/NetworkView.h"
#include "engine/net/Transport.h"
#include "servers/room/Message.h"

namespace engine {

class LoopbackService;
class NetworkCallbacks;

enum class ClientState {
  Offline, ReachingNameServer, AtNameServer, ReachingMaster, OnMaster, EnteringLobby, InLobby, Joining, Joined, Leaving,
};
const char* ClientStateName(ClientState state);

struct ConnectSettings {
  std::string appId;
  std::string address;  // the name server, or the master when useNameServer is off
  std::string region = "kr";
  bool useNameServer = true;
};

class NetworkSession final : public WorldService {
 public:
  explicit NetworkSession(World& world);
  ~NetworkSession() override;

  // Filled from the build settings (multiplayer.address, multiplayer.appId) when the session is made.
  ConnectSettings settings;
  int sendRate = 20;           // outgoing flushes a second while nothing forces one
  int serializationRate = 20;  // view-stream ticks a second

  // Every world that gets the same loopback service meets the others there; otherwise UDP. The
  // conditions delay, lose and cut this client's frames on the way, timed by this world's
  // unscaled seconds; none (the default) leaves the link exactly as direct as it always was.
  void UseLoopback(std::shared_ptr<LoopbackService> service, const NetworkConditions& conditions = {});
  // New conditions for the loopback link from now on; false (logged) on any other transport.
  bool SetConditions(const NetworkConditions& conditions);
  void UseTransport(std::unique_ptr<Transport> transport);

  // Operations. Each answers later through NetworkCallbacks; one made in the wrong state is logged and ignored.
  bool Connect();
  void JoinLobby(const std::string& lobby);
  void JoinRandomRoom();
  void CreateRoom(const std::string& name, const room::RoomOptions& options);
  void JoinRoom(const std::string& name);
  void LeaveRoom(bool becomeInactive = true);
  void Disconnect();
  void Flush();
  // A headset that has decided to go to `scene` says so at once: the other headset may get there
  // first, and what it then sends is meant for that scene, not for the one being left, whose
  // scene views share their ids with the next one's. Until `scene` is active, network-created
  // objects wait for it, and so does a call that the view of its id here does not list; calls
  // this scene's views take still run here. Ten seconds without the scene end the wait, with a
  // warning.
  void HoldIncomingUntil(std::string scene);

  ClientState state() const { return state_; }
  bool isConnected() const { return state_ != ClientState::Offline; }
  bool isConnectedAndReady() const;
  bool inLobby() const { return state_ == ClientState::InLobby; }
  bool inRoom() const { return room_.has_value(); }
  // Outside a room this headset is its own authority, so it counts as the master.
  bool isMasterClient() const;
  int localActorNumber() const { return localActor_; }
  const std::string& cloudRegion() const { return region_; }
  const std::string& nickName() const { return nickName_; }
  void SetNickName(std::string name);
  const NetworkRoom* currentRoom() const { return room_ ? &*room_ : nullptr; }
  const NetworkPlayer* FindPlayer(int actorNumber) const;
  const std::string& lastRefusal() const { return lastRefusal_; }

  // The current room; maximum, openness and visibility are the room master's to change.
  void SetMaxPlayers(int maxPlayers);
  void SetRoomOpen(bool open);
  void SetRoomVisible(bool visible);
  void SetCustomRoomProperties(room::Properties properties);

  // Creates the template at `path` here and on every headset in the room (and for later joiners);
  // its views belong to this player.
  GameObject* Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation);
  // A network-created object of this player's, everywhere.
  void Destroy(GameObject& object);

  // Used by NetworkView.
  void SendRpc(NetworkView& view, const std::string& method, RpcTarget target, std::vector<Value> args);
  NetworkView* FindView(int viewID) const;

  void BeginFrame() override;
  void EndFrame() override;

 private:
  struct HeldCall {
    room::RpcFrom call;
    double since;
  };

  void Send(const room::Message& message);
  void OpenTo(const std::string& address, ClientState connecting);
  void Deliver(const TransportEvent& event);
  void Apply(const room::Message& message);
  void Apply(const room::Welcome&);
  void Apply(const room::RegionAnswer& m);
  void Apply(const room::JoinedLobby& m);
  void Apply(const room::JoinFailed& m);
  void Apply(const room::JoinedRoom& m);
  void Apply(const room::LeftRoom&);
  void Apply(const room::PlayerEntered& m);
  void Apply(const room::PlayerLeft& m);
  void Apply(const room::MasterChanged& m);
  void Apply(const room::RoomChanged& m);
  void Apply(const room::NicknameChanged& m);
  void Apply(const room::Instantiated& m);
  void Apply(const room::Destroyed& m);
  void Apply(const room::RpcFrom& m);
  void Apply(const room::StreamFrom& m);
  void Apply(const room::Refused& m);
  template <class M>
  void Apply(const M& m);
  void ReachedMaster();
  ClientState OutOfRoomState() const;
  void Closed(const std::string& cause, bool linkLost = false);
  void LeftRoomHere();
  bool RunCall(const room::RpcFrom& call);
  void RunHeldCalls();
  bool HoldingForScene();
  void MakeHeldObjects();
  void TickStreams();
  template <class F>
  void ChangeRoom(uint8_t change, F&& edit);
  bool Expect(bool ok, const char* operation) const;
  template <class F>
  void Notify(F&& callback);
  NetworkPlayer PlayerOf(const room::PlayerInfo& info) const;
  void DestroyNetworkObjects();

  World& world_;
  std::unique_ptr<Transport> transport_;
  ClientState state_ = ClientState::Offline;
  std::string region_;
  std::string nickName_;
  std::optional<NetworkRoom> room_;
  int localActor_ = 0;
  int nextView_ = 1;
  bool creating_ = false;
  bool lobbyJoined_ = false;
  std::string lastRefusal_;
  std::deque<TransportEvent> inbox_;
  std::vector<HeldCall> held_;
  std::string holdUntilScene_;
  double holdSince_ = 0;
  int64_t sceneSeenAtFrame_ = -1;
  std::vector<room::Instantiated> heldObjects_;
  int64_t lastStreamTick_ = 0;
  int64_t lastFlush_ = 0;
  std::vector<Handle<GameObject>> networkObjects_;
};

}  // namespace engine

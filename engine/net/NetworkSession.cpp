/*
 * Runs the client's side of a room connection as a state machine. Operations check the state and
 * send a message; answers come back through BeginFrame, which polls the transport into inbox_ and
 * passes events one by one to Deliver and Apply, where the state changes and callbacks run.
 * EndFrame writes view streams and flushes at the configured rates. Objects and calls that arrive
 * ahead of their scene or view wait in heldObjects_ and held_, and BeginFrame tries them again
 * before it takes newer events.
 */
#include "engine/net/NetworkSession.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/LoopbackTransport.h"
#include "engine/net/NetworkCallbacks.h"
#include "engine/platform/BuildConfig.h"
#include "servers/room/Limits.h"
#include "servers/room/WireCodec.h"

namespace engine {

namespace {
// A call for a view that is not there yet waits this long (unscaled) for its object to appear.
constexpr double kHoldUnknownViewSeconds = 10.0;
}  // namespace

const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::Offline: return "Offline";
    case ClientState::ReachingNameServer: return "ReachingNameServer";
    case ClientState::AtNameServer: return "AtNameServer";
    case ClientState::ReachingMaster: return "ReachingMaster";
    case ClientState::OnMaster: return "OnMaster";
    case ClientState::EnteringLobby: return "EnteringLobby";
    case ClientState::InLobby: return "InLobby";
    case ClientState::Joining: return "Joining";
    case ClientState::Joined: return "Joined";
    case ClientState::Leaving: return "Leaving";
  }
  return "?";
}

// These are starting values only: Connect reads settings when it is called, so changes made before
// that take effect.
NetworkSession::NetworkSession(World& world) : world_(world) {
  const BuildSettings& build = world.Service<BuildConfig>().settings;
  settings.appId = build.multiplayerAppId;
  settings.address = build.multiplayerAddress;
}

// Does not go through Disconnect, so no callbacks run during teardown. EnetTransport and
// LoopbackTransport close their links in their own destructors.
NetworkSession::~NetworkSession() = default;

void NetworkSession::UseLoopback(std::shared_ptr<LoopbackService> service, const NetworkConditions& conditions) {
  // The clock keeps a reference to the world, so this transport must not outlive it.
  UseTransport(std::make_unique<LoopbackTransport>(
      std::move(service), [&world = world_] { return world.time().unscaledTimeAsDouble(); }));
  // Conditions that do nothing are not passed on, since even they would give the transport a Link
  // and make the service keep time.
  if (conditions.any()) SetConditions(conditions);
}

bool NetworkSession::SetConditions(const NetworkConditions& conditions) {
  // The cast also gives null when no transport has been chosen yet, so UseLoopback has to come
  // first.
  auto* loopback = dynamic_cast<LoopbackTransport*>(transport_.get());
  if (!loopback) {
    Log::Errorf("Multiplayer: network conditions are kept only by the loopback link");
    return false;
  }
  return loopback->SetConditions(conditions);
}

void NetworkSession::UseTransport(std::unique_ptr<Transport> transport) {
  // Disconnect needs the old transport to send its queued frames, so it runs before the
  // replacement.
  if (isConnected()) Disconnect();
  transport_ = std::move(transport);
}

// ---- operations ---------------------------------------------------------------------------

bool NetworkSession::Expect(bool ok, const char* operation) const {
  if (!ok) Log::Warningf("Multiplayer: {} is not possible while {}", operation, ClientStateName(state_));
  return ok;
}

// True only in settled states. Those that await an answer, such as EnteringLobby, Joining and
// Leaving, are left out, so a new join cannot overlap a request still under way.
bool NetworkSession::isConnectedAndReady() const {
  return state_ == ClientState::OnMaster || state_ == ClientState::InLobby ||
         state_ == ClientState::Joined;
}

// lobbyJoined_ outlasts a stay in a room and is reset only when the connection closes, so a client
// that came from a lobby returns to InLobby.
ClientState NetworkSession::OutOfRoomState() const {
  return lobbyJoined_ ? ClientState::InLobby : ClientState::OnMaster;
}

// Without a room the answer is true, so code guarded by it also runs for a player alone.
bool NetworkSession::isMasterClient() const { return !room_ || room_->masterActor == localActor_; }

// The outcome is not known on return: the transport reports Connected or Closed through a later
// Poll, and the state stays at `connecting` until then.
void NetworkSession::OpenTo(const std::string& address, ClientState connecting) {
  // ENet is only the default. A transport set through UseTransport is kept and used again for
  // later connections.
  if (!transport_) transport_ = std::make_unique<EnetTransport>();
  state_ = connecting;
  transport_->Open(address);
}

// True means only that the attempt has started. An address that cannot be resolved, or a service
// that stays silent, shows up later as OnDisconnected.
bool NetworkSession::Connect() {
  if (!Expect(state_ == ClientState::Offline, "connecting")) return false;
  if (settings.appId.empty() || settings.appId.size() > room::kMaxNameBytes) {
    Log::Errorf("Multiplayer: the application id must be 1 to {} bytes", room::kMaxNameBytes);
    return false;
  }
  // Cleared so that ReachedMaster can tell whether a name server named a region during this
  // attempt; if none did, it takes settings.region.
  region_.clear();
  OpenTo(settings.address,
         settings.useNameServer ? ClientState::ReachingNameServer : ClientState::ReachingMaster);
  return true;
}

void NetworkSession::JoinLobby(const std::string& lobby) {
  if (!Expect(state_ == ClientState::OnMaster || state_ == ClientState::InLobby, "joining a lobby")) return;
  state_ = ClientState::EnteringLobby;
  Send(room::JoinLobby{lobby});
}

void NetworkSession::JoinRandomRoom() {
  // Joined also counts as ready, so it is the room_ test that refuses a join from inside a room.
  if (!Expect(isConnectedAndReady() && !room_, "a random join")) return;
  state_ = ClientState::Joining;
  Send(room::JoinRandom{});
}

void NetworkSession::CreateRoom(const std::string& name, const room::RoomOptions& options) {
  if (!Expect(isConnectedAndReady() && !room_, "creating a room")) return;
  state_ = ClientState::Joining;
  // A create and a join are both answered by JoinedRoom. This flag is what makes OnCreatedRoom run
  // ahead of OnJoinedRoom.
  creating_ = true;
  Send(room::CreateRoom{name, options});
}

void NetworkSession::JoinRoom(const std::string& name) {
  if (!Expect(isConnectedAndReady() && !room_, "joining a room")) return;
  state_ = ClientState::Joining;
  Send(room::JoinRoom{name});
}

void NetworkSession::LeaveRoom(bool becomeInactive) {
  if (!Expect(room_.has_value(), "leaving a room")) return;
  // Only the state changes now. room_ and the room's objects stay until LeftRoom arrives.
  state_ = ClientState::Leaving;
  Send(room::LeaveRoom{becomeInactive});
}

void NetworkSession::Disconnect() {
  if (!isConnected()) return;
  // Close sends what is still queued first, so nothing said before the disconnect is lost.
  transport_->Close();
  // Closing from this side gives no Closed event to poll, so the cleanup is called directly and
  // OnDisconnected runs before this method returns.
  Closed("the client disconnected");
}

void NetworkSession::Flush() {
  if (transport_) transport_->Flush();
}

// A name set before connecting is only stored and goes out later with Hello. In a room the local
// player's entry changes at once, without waiting for an answer.
void NetworkSession::SetNickName(std::string name) {
  nickName_ = std::move(name);
  if (isConnectedAndReady()) Send(room::SetNickname{nickName_});
  if (room_)
    for (NetworkPlayer& p : room_->players)
      if (p.isLocal) p.nickName = nickName_;
}

// The pointer leads into room_->players, so it must not be kept: a player entering or leaving, or
// the end of the room, can leave it dangling.
const NetworkPlayer* NetworkSession::FindPlayer(int actorNumber) const {
  if (!room_) return nullptr;
  for (const NetworkPlayer& p : room_->players)
    if (p.actorNumber == actorNumber) return &p;
  return nullptr;
}

// Edits a copy of the last known options and sends it with `change` naming the edited field. room_
// is left alone until RoomChanged comes back: with a limit of 4, maxPlayers() still gives 4 right
// after SetMaxPlayers(2).
template <class F>
void NetworkSession::ChangeRoom(uint8_t change, F&& edit) {
  if (!Expect(room_.has_value(), "changing the room")) return;
  room::RoomOptions options = room_->options;
  edit(options);
  Send(room::SetRoom{change, std::move(options)});
}

void NetworkSession::SetMaxPlayers(int maxPlayers) {
  ChangeRoom(room::SetRoom::kMaxPlayers, [&](room::RoomOptions& o) { o.maxPlayers = maxPlayers; });
}

void NetworkSession::SetRoomOpen(bool open) {
  ChangeRoom(room::SetRoom::kOpen, [&](room::RoomOptions& o) { o.isOpen = open; });
}

void NetworkSession::SetRoomVisible(bool visible) {
  ChangeRoom(room::SetRoom::kVisible, [&](room::RoomOptions& o) { o.isVisible = visible; });
}

void NetworkSession::SetCustomRoomProperties(room::Properties properties) {
  // Moving out of the captured properties is fine because ChangeRoom calls the edit at most once.
  ChangeRoom(room::SetRoom::kProperties, [&](room::RoomOptions& o) { o.properties = std::move(properties); });
}

// ---- objects and calls --------------------------------------------------------------------

GameObject* NetworkSession::Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation) {
  // Whenever the object can be made it is returned, even if the room is not told of it: without a
  // room, without views or over the limits, it exists only here.
  GameObject* made = world_.Instantiate(path, position, rotation);
  if (!made) return nullptr;
  std::vector<NetworkView*> views = made->GetComponentsInChildren<NetworkView>(true);
  if (!room_) return made;
  if (views.empty()) {
    Log::Warningf("Multiplayer: \"{}\" has no networked view, so it is created on this headset only", path);
    return made;
  }
  int count = static_cast<int>(views.size());
  // The last ID used is nextView_ + count - 1 past the start of this actor's block. Keeping it
  // below kViewsPerActor stops it from running into the next actor's block.
  if (count > room::kMaxViewsPerObject || nextView_ + count > room::kViewsPerActor) {
    Log::Errorf("Multiplayer: \"{}\" cannot be network-created: too many views", path);
    return made;
  }
  // If kViewsPerActor were 1000, actor 2 creating its first object with two views would give them
  // 2001 and 2002, and nextView_ would go from 1 to 3. IDs are not reused while the room lasts.
  int first = localActor_ * room::kViewsPerActor + nextView_;
  nextView_ += count;
  for (int i = 0; i < count; ++i) {
    views[static_cast<size_t>(i)]->viewID = first + i;
    views[static_cast<size_t>(i)]->ownerActorNumber = localActor_;
  }
  networkObjects_.emplace_back(made);
  // Only the first ID and the count travel. The receiver numbers its own copy's views in listed
  // order, so `path` must yield the same views in the same order on both sides.
  Send(room::Instantiate{path, first, count, position, rotation});
  return made;
}

void NetworkSession::Destroy(GameObject& object) {
  // The receiver destroys the game object that carries this view, so the view is looked for on
  // `object` itself and not among its children.
  auto* view = object.GetComponent<NetworkView>();
  if (!view || !view->isMine() || view->isSceneView()) {
    Log::Errorf("Multiplayer: \"{}\" is not a network-created object of this player's", object.name());
    return;
  }
  if (room_) Send(room::Destroy{view->viewID});
  world_.Destroy(object);
}

// The sender's own copy is encoded and queued as if the service had sent it. It therefore takes
// the same path of decoding, ordering and holding as a remote call, and runs when BeginFrame
// empties the inbox, not inside this call.
void NetworkSession::SendRpc(NetworkView& view, const std::string& method, RpcTarget target, std::vector<Value> args) {
  // Alone, this headset is the whole room: only its own copy runs.
  if (target == RpcTarget::All || target == RpcTarget::AllBuffered)
    inbox_.push_back({TransportEvent::Kind::Received,
                      room::WireCodec::Encode(room::RpcFrom{localActor_, view.viewID, method, args}), {}});
  // The arguments are moved only here, since the local copy above is encoded from them too.
  if (room_) Send(room::Rpc{view.viewID, method, target, std::move(args)});
}

NetworkView* NetworkSession::FindView(int viewID) const {
  // Zero stands for no ID and never matches. Other IDs are searched for among the world's views at
  // each call, so there is no index to keep in step as objects come and go.
  if (viewID == 0) return nullptr;
  for (NetworkView* v : world_.FindObjectsOfType<NetworkView>(true))
    if (v->viewID == viewID) return v;
  return nullptr;
}

// Without a connection the message is dropped with no log, so callers may send without checking.
// The size limit applies to the encoded frame, hence the check after encoding.
void NetworkSession::Send(const room::Message& message) {
  if (!transport_ || !isConnected()) return;
  std::vector<uint8_t> frame = room::WireCodec::Encode(message);
  if (frame.size() > room::kMaxMessageBytes) {
    Log::Errorf("Multiplayer: a {} of {} bytes is too large to send", room::OpName(room::OpOf(message)), frame.size());
    return;
  }
  transport_->Send(room::ChannelOf(room::OpOf(message)), std::move(frame));
}

// ---- the frame ----------------------------------------------------------------------------

void NetworkSession::BeginFrame() {
  // Polling goes on while a scene loads, so the link is still serviced; the events just gather in
  // inbox_ until the load is over.
  if (transport_) {
    std::vector<TransportEvent> events;
    transport_->Poll(events);
    for (auto& e : events) inbox_.push_back(std::move(e));
  }
  if (world_.scenes().isLoading()) return;
  // While the scene is still on its way, delivery continues below: new objects gather in
  // heldObjects_, and a call runs only if its view lists the method.
  const bool holding = HoldingForScene();
  // The scene waited for has just come and its components start this frame: nothing comes in yet.
  if (holding && world_.scenes().GetActiveScene().name() == holdUntilScene_) return;
  // Objects are made before calls are tried, since a held call may be meant for a view on one of
  // them.
  if (!holding) MakeHeldObjects();
  RunHeldCalls();
  // One event may load a scene; the rest then waits for it.
  while (!inbox_.empty() && !world_.scenes().isLoading()) {
    // Taken out before delivery because a callback may queue another event through SendRpc, and
    // Closed empties the inbox while still using the event's reason.
    TransportEvent event = std::move(inbox_.front());
    inbox_.pop_front();
    Deliver(event);
  }
}

void NetworkSession::EndFrame() {
  if (!transport_ || !isConnected()) return;
  // Both intervals below allow 1000 ns of slack. At a rate of 10 the interval is 100,000,000 ns
  // and 99,999,000 already count, so a frame a hair too early does not put the tick off by a whole
  // frame.
  int64_t now = world_.time().unscaledNanos();
  // A tick's streams leave with it, so a stream is never older than one frame when it goes.
  bool ticked = room_ && serializationRate > 0 && now - lastStreamTick_ >= Time::ToNanos(1.0 / serializationRate) - 1000;
  if (ticked) {
    // Set to now, not moved on by one interval, so a long frame is followed by one tick and not by
    // a burst to catch up.
    lastStreamTick_ = now;
    TickStreams();
  }
  // A tick flushes at once and restarts the send interval as well. With a sendRate of zero or
  // less, ticks alone cause a flush here.
  if (ticked || (sendRate > 0 && now - lastFlush_ >= Time::ToNanos(1.0 / sendRate) - 1000)) {
    lastFlush_ = now;
    transport_->Flush();
  }
}

void NetworkSession::TickStreams() {
  for (NetworkView* view : world_.FindObjectsOfType<NetworkView>()) {
    if (view->synchronization == ViewSynchronization::Off || !view->observed || !view->isMine()) continue;
    std::vector<Value> values = view->WriteStream();
    if (view->synchronization == ViewSynchronization::UnreliableOnChange) {
      // Stream frames may be lost, so the last change goes out again on a few more ticks:
      // sent once, one lost frame would leave the other side on the old values until the next
      // change, which may be a whole turn away.
      if (values == view->lastSent) {
        // If kChangeRepeats were 3, a change would go out on its own tick and on the next three,
        // four times in all; then the view is silent until its values differ again.
        if (view->repeatsLeft == 0) continue;
        --view->repeatsLeft;
      } else {
        view->repeatsLeft = NetworkView::kChangeRepeats;
      }
    }
    // Copied before the values are moved into the message, as the next tick compares against it.
    view->lastSent = values;
    Send(room::Stream{view->viewID, std::move(values)});
  }
}

void NetworkSession::Deliver(const TransportEvent& event) {
  switch (event.kind) {
    case TransportEvent::Kind::Connected:
      // An open link is not yet a session: the state moves on only when the service answers Hello
      // with Welcome.
      Send(room::Hello{settings.appId, nickName_});
      // Flushed here because EndFrame waits for its interval and, with no room and a sendRate of
      // zero, would not flush at all.
      transport_->Flush();
      return;
    case TransportEvent::Kind::Closed:
      Closed(event.reason, true);
      return;
    case TransportEvent::Kind::Received: break;
  }
  room::Decoded decoded = room::WireCodec::Decode(event.frame);
  // A frame that cannot be decoded is dropped by itself; the connection and the state stay as they
  // are.
  if (!decoded.message) {
    Log::Errorf("Multiplayer: refused a frame from the service: {}", decoded.error);
    return;
  }
  Apply(*decoded.message);
}

void NetworkSession::Apply(const room::Message& message) {
  // The visit selects the overload for the type the message holds, and a type without a handler of
  // its own falls to the template below.
  std::visit([this](const auto& m) { Apply(m); }, message);
}

// Ordinary overloads are preferred to this template, while the template, as an exact match, is
// preferred to a conversion back to room::Message, which would call the visitor again without end.
template <class M>
void NetworkSession::Apply(const M&) {
  Log::Errorf("Multiplayer: the service sent a {}, which only clients send", room::OpName(M::kOp));
}

template <class F>
void NetworkSession::Notify(F&& callback) {
  // Receivers are gathered as handles first because a callback may create or destroy components.
  // One destroyed meanwhile is skipped, and one created meanwhile does not get this event.
  std::vector<Handle<Component>> receivers;
  for (Component* c : world_.FindObjectsOfType<Component>())
    if (dynamic_cast<NetworkCallbacks*>(c)) receivers.emplace_back(c);
  for (auto& h : receivers)
    if (Component* c = h.get(); c && !c->destroyPending())
      SafeCall(*c, "multiplayer callback", [&] { callback(*dynamic_cast<NetworkCallbacks*>(c)); });
}

// Reads localActor_ and room_->masterActor, so both must be set before players are converted. That
// is why JoinedRoom stores the room with an empty list and fills it afterwards.
NetworkPlayer NetworkSession::PlayerOf(const room::PlayerInfo& info) const {
  return {info.actor, info.nickname, info.actor == localActor_, room_ && room_->masterActor == info.actor};
}

// ---- what the service says ----------------------------------------------------------------

void NetworkSession::Apply(const room::Welcome&) {
  // The name server and the master both answer with Welcome; the state tells which of them is
  // speaking.
  if (state_ == ClientState::ReachingNameServer) {
    state_ = ClientState::AtNameServer;
    Send(room::AskRegion{settings.region});
  } else {
    ReachedMaster();
  }
}

void NetworkSession::Apply(const room::RegionAnswer& m) {
  if (state_ != ClientState::AtNameServer) return;
  region_ = m.region;
  // An empty address means that this server is the master as well, so the connection is kept.
  if (m.masterAddress.empty()) return ReachedMaster();
  Log::Infof("Multiplayer: region {} is served by {}", m.region, m.masterAddress);
  // Only the transport is closed, not the session, so the move to the master raises no
  // OnDisconnected.
  transport_->Close();
  OpenTo(m.masterAddress, ClientState::ReachingMaster);
}

void NetworkSession::ReachedMaster() {
  if (region_.empty()) region_ = settings.region;
  // The state is set before the callbacks, as in the join and leave handlers below, so a callback
  // may start the next operation at once, such as JoinLobby from OnConnectedToMaster.
  state_ = ClientState::OnMaster;
  Notify([](NetworkCallbacks& c) { c.OnConnectedToMaster(); });
}

void NetworkSession::Apply(const room::JoinedLobby&) {
  state_ = ClientState::InLobby;
  lobbyJoined_ = true;
  Notify([](NetworkCallbacks& c) { c.OnJoinedLobby(); });
}

void NetworkSession::Apply(const room::JoinFailed& m) {
  state_ = OutOfRoomState();
  creating_ = false;
  auto code = static_cast<short>(m.code);
  switch (m.request) {
    case room::Op::JoinRandom: Notify([&](NetworkCallbacks& c) { c.OnJoinRandomFailed(code, m.message); }); break;
    case room::Op::CreateRoom: Notify([&](NetworkCallbacks& c) { c.OnCreateRoomFailed(code, m.message); }); break;
    default: Notify([&](NetworkCallbacks& c) { c.OnJoinRoomFailed(code, m.message); }); break;
  }
}

void NetworkSession::Apply(const room::JoinedRoom& m) {
  localActor_ = m.actor;
  // Starts over with each room, since the actor number given there selects a block of IDs of its
  // own.
  nextView_ = 1;
  room_ = NetworkRoom{m.name, m.master, m.options, {}};
  for (const room::PlayerInfo& p : m.players) room_->players.push_back(PlayerOf(p));
  state_ = ClientState::Joined;
  Log::Infof("Multiplayer: joined room \"{}\" as actor {} ({} of {})", m.name, m.actor, room_->playerCount(),
             room_->maxPlayers());
  // The flag is cleared before callbacks run, so it cannot mark a later join as a creation.
  if (std::exchange(creating_, false)) Notify([](NetworkCallbacks& c) { c.OnCreatedRoom(); });
  Notify([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
}

void NetworkSession::Apply(const room::LeftRoom&) {
  // Done before the callbacks, so in OnLeftRoom the room is gone and its objects have been handed
  // to Destroy.
  LeftRoomHere();
  state_ = OutOfRoomState();
  Notify([](NetworkCallbacks& c) { c.OnLeftRoom(); });
}

// Shared by LeftRoom and Closed. Held calls and objects go too, because their view IDs belong to
// the room just left and could match other objects in the next one.
void NetworkSession::LeftRoomHere() {
  DestroyNetworkObjects();
  room_.reset();
  localActor_ = 0;
  held_.clear();
  heldObjects_.clear();
  holdUntilScene_.clear();
}

void NetworkSession::DestroyNetworkObjects() {
  // The handle of an object that is already gone gives null and is skipped, so Destroy need not
  // remove its entry from the list.
  for (auto& h : networkObjects_)
    if (GameObject* g = h.get()) world_.Destroy(*g);
  networkObjects_.clear();
}

void NetworkSession::Apply(const room::PlayerEntered& m) {
  if (!room_) return;
  room_->players.push_back(PlayerOf(m.player));
  // A copy, because a callback may disconnect and so destroy room_ while later receivers still
  // need the player.
  NetworkPlayer entered = room_->players.back();
  Notify([&](NetworkCallbacks& c) { c.OnPlayerEnteredRoom(entered); });
}

void NetworkSession::Apply(const room::PlayerLeft& m) {
  if (!room_) return;
  auto it = std::find_if(room_->players.begin(), room_->players.end(),
                         [&](const NetworkPlayer& p) { return p.actorNumber == m.actor; });
  if (it == room_->players.end()) return;
  // Copied before the erase, which would leave a reference pointing at another player or past the
  // end.
  NetworkPlayer left = *it;
  room_->players.erase(it);
  Notify([&](NetworkCallbacks& c) { c.OnPlayerLeftRoom(left); });
}

void NetworkSession::Apply(const room::MasterChanged& m) {
  if (!room_) return;
  // The master is recorded here and as a flag on the players, so both have to change together.
  room_->masterActor = m.actor;
  for (NetworkPlayer& p : room_->players) p.isMasterClient = p.actorNumber == m.actor;
  if (const NetworkPlayer* master = FindPlayer(m.actor)) {
    NetworkPlayer copy = *master;
    Notify([&](NetworkCallbacks& c) { c.OnRoomMasterChanged(copy); });
  }
}

void NetworkSession::Apply(const room::RoomChanged& m) {
  if (room_) room_->options = m.options;
}

void NetworkSession::Apply(const room::NicknameChanged& m) {
  if (!room_) return;
  for (NetworkPlayer& p : room_->players)
    if (p.actorNumber == m.player.actor) p.nickName = m.player.nickname;
}

void NetworkSession::Apply(const room::Instantiated& m) {
  if (!room_) return;
  if (HoldingForScene()) {
    // Kept in order of arrival; MakeHeldObjects later passes them through this same method.
    heldObjects_.push_back(m);
    return;
  }
  const room::Instantiate& o = m.object;
  GameObject* made = world_.Instantiate(o.path, o.position, o.rotation);
  if (!made) return;
  std::vector<NetworkView*> views = made->GetComponentsInChildren<NetworkView>(true);
  // Views are matched to IDs by position. With three IDs from 2001 and only two views here, there
  // is no telling which one is absent, so the object is given up as a whole.
  if (static_cast<int>(views.size()) != o.viewCount) {
    Log::Errorf("Multiplayer: \"{}\" of actor {} has {} views here and {} there; not created", o.path, m.owner,
                views.size(), o.viewCount);
    world_.Destroy(*made);
    return;
  }
  for (size_t i = 0; i < views.size(); ++i) {
    views[i]->viewID = o.firstViewId + static_cast<int>(i);
    views[i]->ownerActorNumber = m.owner;
  }
  networkObjects_.emplace_back(made);
}

void NetworkSession::Apply(const room::Destroyed& m) {
  if (NetworkView* view = FindView(m.viewId)) world_.Destroy(view->gameObject());
}

void NetworkSession::Apply(const room::RpcFrom& m) {
  // A call behind a held one for the same view waits too, so calls to one view keep their order.
  bool behindHeld = std::any_of(held_.begin(), held_.end(), [&](const HeldCall& h) { return h.call.viewId == m.viewId; });
  if (behindHeld || !RunCall(m)) held_.push_back({m, world_.time().unscaledTimeAsDouble()});
}

// False means not yet, and the caller then keeps the call for another try.
bool NetworkSession::RunCall(const room::RpcFrom& call) {
  NetworkView* view = FindView(call.viewId);
  if (!view) return false;
  // During a wait the view found may still be one from before the awaited scene, so a method it
  // does not list also counts as not yet. With no wait, the call is handed over either way.
  if (!holdUntilScene_.empty() && !view->Lists(call.method)) return false;
  view->Receive(call.method, call.args, call.sender);
  return true;
}

// A second call replaces the scene waited for and restarts the time limit. The -1 means that the
// scene has not yet been seen active.
void NetworkSession::HoldIncomingUntil(std::string scene) {
  holdUntilScene_ = std::move(scene);
  holdSince_ = world_.time().unscaledTimeAsDouble();
  sceneSeenAtFrame_ = -1;
}

// The scene's components start in the frame it arrives, and a start sets their state afresh; what
// waited for them comes in the frame after.
bool NetworkSession::HoldingForScene() {
  if (holdUntilScene_.empty()) return false;
  const int64_t frame = world_.time().frameCount();
  if (world_.scenes().GetActiveScene().name() == holdUntilScene_) {
    // A scene first seen in frame 120 still holds events back for all of that frame; in frame 121
    // the test below fails and the wait ends.
    if (sceneSeenAtFrame_ < 0) sceneSeenAtFrame_ = frame;
    if (frame == sceneSeenAtFrame_) return true;
  } else if (world_.time().unscaledTimeAsDouble() - holdSince_ <= kHoldUnknownViewSeconds) {
    return true;
  } else {
    Log::Warningf("Multiplayer: \"{}\" did not come within {} s; what the service said is let in here", holdUntilScene_,
                  kHoldUnknownViewSeconds);
  }
  // Reached a frame after the scene came, or once the time limit has passed. Clearing the name
  // ends the wait, so further calls in the same frame also return false.
  holdUntilScene_.clear();
  return false;
}

void NetworkSession::MakeHeldObjects() {
  std::vector<room::Instantiated> held;
  // Swapped out first because Apply adds to heldObjects_ again if a new wait begins while these
  // are being made.
  held.swap(heldObjects_);
  for (const room::Instantiated& m : held) Apply(m);
}

void NetworkSession::RunHeldCalls() {
  double now = world_.time().unscaledTimeAsDouble();
  std::vector<HeldCall> waiting;
  waiting.swap(held_);
  for (HeldCall& h : waiting) {
    // held_ was emptied above and refills with calls that still wait, so a call is blocked only by
    // an earlier one. With A and B for absent view 7 and C for view 9, A and B stay in that order
    // while C can run.
    bool blocked = std::any_of(held_.begin(), held_.end(), [&](const HeldCall& o) { return o.call.viewId == h.call.viewId; });
    if (!blocked && RunCall(h.call)) continue;
    // A call given up here is not put back, so it no longer blocks later ones for the same view.
    if (now - h.since > kHoldUnknownViewSeconds) {
      Log::Errorf("Multiplayer: remote call \"{}\" for view {} dropped: no such view appeared", h.call.method,
                  h.call.viewId);
      continue;
    }
    held_.push_back(std::move(h));
  }
}

void NetworkSession::Apply(const room::StreamFrom& m) {
  NetworkView* view = FindView(m.viewId);
  // A stream for an absent view is dropped, not held as calls are. This player's own views take
  // nothing from the wire, so their local state stands.
  if (view && !view->isMine()) view->ReadStream(m.values);
}

void NetworkSession::Apply(const room::Refused& m) {
  lastRefusal_ = m.reason;
  Log::Errorf("Multiplayer: the service refused {}: {}", room::OpName(m.request), m.reason);
  if (m.request == room::Op::Hello) {
    // Not let in (a wrong application id): trying again on this connection cannot help.
    transport_->Close();
    return Closed("the service refused the connection: " + m.reason);
  }
  // A refusal of something else, such as a nickname change, must not end a join whose answer is
  // still due. No callback runs here; the reason stays in lastRefusal_.
  if (state_ == ClientState::Joining && (m.request == room::Op::CreateRoom || m.request == room::Op::JoinRoom)) {
    state_ = OutOfRoomState();
    creating_ = false;
  }
}

// A lost link leaves the headset where it was: the room's objects stay with their scene, so the
// game can still show there how it ended; leaving on purpose takes them away.
void NetworkSession::Closed(const std::string& cause, bool linkLost) {
  // Both facts are read first because the cleanup below resets what they depend on.
  bool wasConnected = isConnected();
  bool hadRoom = room_.has_value();
  // With the handles forgotten, LeftRoomHere finds nothing to destroy, which is how the objects
  // outlive a lost link.
  if (linkLost) networkObjects_.clear();
  LeftRoomHere();
  state_ = ClientState::Offline;
  creating_ = false;
  lobbyJoined_ = false;
  // What is left in the inbox belongs to the ended connection and must not be applied to a later
  // one.
  inbox_.clear();
  // When already offline, the cleanup is harmless and no component is told.
  if (!wasConnected) return;
  if (hadRoom) Log::Infof("Multiplayer: left the room ({})", cause);
  Notify([&](NetworkCallbacks& c) { c.OnDisconnected(cause); });
}

}  // namespace engine

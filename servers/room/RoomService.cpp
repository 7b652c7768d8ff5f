/*
 * Applies the rules of lobbies, rooms, objects and calls to what clients send. Received decodes a
 * frame, Handle lets nothing but Hello through before the greeting, and the On overload for the
 * message type checks the request before it changes the room. Answers and broadcasts leave through
 * link_. A peer holds its room's name and its actor number, rooms_ owns the rooms and lobbies_
 * lists their names, so CreateRoom, Enter and Leave must keep these in step. Refusals are counted
 * per peer, and Received drops a peer that reaches the limit.
 */
#include "servers/room/RoomService.h"

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "servers/room/Limits.h"
#include "servers/room/WireCodec.h"

namespace room {

RoomService::RoomService(ServiceOptions options, PeerLink& link)
    : options_(std::move(options)), link_(link), nameServer_(options_.region) {}

void RoomService::Connected(PeerId peer) { peers_[peer] = Peer{}; }

void RoomService::Received(PeerId id, std::span<const uint8_t> frame) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  Decoded decoded = WireCodec::Decode(frame);
  if (!decoded.message) {
    // The fourth byte is taken as the op, so the refusal can name the request even when the rest
    // did not decode. A frame too short to have one is reported as Hello.
    Op request = frame.size() >= 4 ? static_cast<Op>(frame[3]) : Op::Hello;
    Refuse(id, it->second, request, decoded.error);
  } else {
    Handle(id, it->second, *decoded.message);
  }
  // The drop waits until the handler has returned, because handlers hold a reference to the Peer
  // that Disconnected erases.
  if (auto p = peers_.find(id); p != peers_.end() && (p->second.dropNow || p->second.refusals >= kRefusalsBeforeDrop)) {
    spdlog::warn("peer {}: dropped after {} refused messages", id, p->second.refusals);
    // The peer leaves its room first, so the other members are told. Drop comes last and lets the
    // refusal already queued go out.
    Disconnected(id);
    link_.Drop(id);
  }
}

void RoomService::Disconnected(PeerId id) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  // A lost connection counts as leaving for good, not as becoming inactive, so the room's clean-up
  // applies.
  if (!it->second.room.empty()) Leave(id, it->second, false);
  if (it->second.greeted) spdlog::info("peer {}: disconnected", id);
  peers_.erase(it);
}

const Room* RoomService::FindRoom(const std::string& name) const {
  auto it = rooms_.find(name);
  return it == rooms_.end() ? nullptr : it->second.get();
}

Status RoomService::status() const {
  Status s{.rooms = static_cast<int32_t>(rooms_.size()), .waitingRooms = 0, .players = 0};
  for (const auto& [name, room] : rooms_) {
    s.waitingRooms += room->isWaiting() ? 1 : 0;
    s.players += room->playerCount();
  }
  return s;
}

void RoomService::Handle(PeerId id, Peer& peer, const Message& message) {
  // The gate stands here so that the handlers for rooms, objects and calls need no check of their
  // own.
  if (!peer.greeted && !std::holds_alternative<Hello>(message))
    return Refuse(id, peer, OpOf(message), "nothing may come before Hello");
  std::visit([&](const auto& m) { On(id, peer, m); }, message);
}

// Overload resolution prefers a plain On for the exact type, so this template catches only
// messages without one, such as a Welcome sent by a client.
template <class M>
void RoomService::On(PeerId id, Peer& peer, const M&) {
  Refuse(id, peer, M::kOp, "a message only the service sends");
}

// ---- connection and lobby -----------------------------------------------------------------

void RoomService::On(PeerId id, Peer& peer, const Hello& m) {
  if (peer.greeted) return Refuse(id, peer, Op::Hello, "already connected");
  if (m.appId != options_.appId) {
    // A client of another application will not become one of ours by trying again.
    peer.dropNow = true;
    // The id is the peer's own text and goes into both the log and the reply, so it is cut to 64
    // bytes.
    return Refuse(id, peer, Op::Hello, fmt::format("unknown application id \"{}\"", m.appId.substr(0, kMaxNameBytes)));
  }
  if (std::string why = CheckName("nickname", m.nickname, true); !why.empty()) return Refuse(id, peer, Op::Hello, why);
  peer.greeted = true;
  peer.nickname = m.nickname;
  spdlog::info("peer {}: connected as \"{}\"", id, peer.nickname);
  Send(id, Welcome{});
}

void RoomService::On(PeerId id, Peer& peer, const AskRegion& m) {
  // An empty address is a valid answer, and only nullopt is refused. Asking can also change the
  // name server, which may note this client as a would-be creator.
  std::optional<std::string> master = nameServer_.MasterFor(m.region, now_);
  if (!master) return Refuse(id, peer, Op::AskRegion, fmt::format("region \"{}\" is not served here", m.region));
  Send(id, RegionAnswer{m.region, *master});
}

void RoomService::On(PeerId id, Peer& peer, const JoinLobby& m) {
  if (std::string why = CheckName("lobby", m.lobby, true); !why.empty()) return Refuse(id, peer, Op::JoinLobby, why);
  if (!peer.room.empty()) return Refuse(id, peer, Op::JoinLobby, "already in a room");
  // The name is only noted on the peer. lobbies_ gets an entry when the first room is created
  // there.
  peer.lobby = m.lobby;
  Send(id, JoinedLobby{m.lobby});
}

void RoomService::On(PeerId id, Peer& peer, const SetNickname& m) {
  if (std::string why = CheckName("nickname", m.nickname, true); !why.empty())
    return Refuse(id, peer, Op::SetNickname, why);
  peer.nickname = m.nickname;
  if (Room* room = RoomOf(peer)) {
    // The member record has its own copy of the nickname, which Describe sends to later joiners,
    // so both copies must change.
    room->Find(peer.actor)->info.nickname = m.nickname;
    Broadcast(*room, NicknameChanged{{peer.actor, m.nickname}}, peer.actor);
  }
}

void RoomService::On(PeerId id, Peer&, const StatusQuery&) { Send(id, status()); }

// ---- rooms ----------------------------------------------------------------------------------

void RoomService::On(PeerId id, Peer& peer, const JoinRandom&) {
  if (!peer.room.empty()) return JoinFails(id, Op::JoinRandom, JoinError::AlreadyInRoom, "Already in a room");
  // Rooms are tried in the order they were created, so the oldest one with a free seat fills
  // first. Names are listed here only while their room exists, which is why at() finds them.
  if (auto lobby = lobbies_.find(peer.lobby); lobby != lobbies_.end())
    for (const std::string& name : lobby->second) {
      Room& room = *rooms_.at(name);
      if (room.isWaiting()) return Enter(id, peer, room);
    }
  JoinFails(id, Op::JoinRandom, JoinError::NoMatch, "No match found");
}

void RoomService::On(PeerId id, Peer& peer, const CreateRoom& m) {
  if (std::string why = CheckName("room name", m.name, true); !why.empty()) return Refuse(id, peer, Op::CreateRoom, why);
  if (std::string why = CheckOptions(m.options); !why.empty()) return Refuse(id, peer, Op::CreateRoom, why);
  if (!peer.room.empty()) return JoinFails(id, Op::CreateRoom, JoinError::AlreadyInRoom, "Already in a room");
  if (rooms_.size() >= options_.maxRooms) return JoinFails(id, Op::CreateRoom, JoinError::TooManyRooms, "Server full");
  // An empty name asks for a generated one, and the counter moves on past names in use: if the
  // prefix with 4 is taken, 5 is tried. A name the client chose is left as it is and fails below
  // when taken.
  std::string name = m.name;
  while (name.empty() || (m.name.empty() && rooms_.count(name))) name = fmt::format("{}-{}", options_.roomNamePrefix, ++roomsNamed_);
  if (rooms_.count(name)) return JoinFails(id, Op::CreateRoom, JoinError::NameTaken, "A room of that name exists");
  // The room and its lobby entry are made together, and the creator enters in the same call, so no
  // room is left without a member. Leave undoes both when the last member goes.
  auto& room = rooms_[name] = std::make_unique<Room>(name, peer.lobby, m.options);
  lobbies_[peer.lobby].push_back(name);
  spdlog::info("peer {}: created room \"{}\" in lobby \"{}\" for {} players", id, name, peer.lobby,
               m.options.maxPlayers);
  Enter(id, peer, *room);
}

void RoomService::On(PeerId id, Peer& peer, const JoinRoom& m) {
  if (std::string why = CheckName("room name", m.name, false); !why.empty()) return Refuse(id, peer, Op::JoinRoom, why);
  if (!peer.room.empty()) return JoinFails(id, Op::JoinRoom, JoinError::AlreadyInRoom, "Already in a room");
  auto it = rooms_.find(m.name);
  if (it == rooms_.end()) return JoinFails(id, Op::JoinRoom, JoinError::GameDoesNotExist, "Game does not exist");
  // Visibility is not checked: a hidden room can still be joined by name and is only kept out of
  // random joins and the waiting count.
  if (!it->second->options().isOpen) return JoinFails(id, Op::JoinRoom, JoinError::GameClosed, "Game closed");
  if (it->second->isFull()) return JoinFails(id, Op::JoinRoom, JoinError::GameFull, "Game full");
  Enter(id, peer, *it->second);
}

void RoomService::On(PeerId id, Peer& peer, const LeaveRoom& m) {
  if (peer.room.empty()) return Refuse(id, peer, Op::LeaveRoom, "not in a room");
  Leave(id, peer, m.becomeInactive);
  // Leave has already taken the peer out of the member list, so its broadcasts miss this peer and
  // it needs its own notice.
  Send(id, LeftRoom{});
}

void RoomService::On(PeerId id, Peer& peer, const SetRoom& m) {
  Room* room = RoomOf(peer);
  if (!room) return Refuse(id, peer, Op::SetRoom, "not in a room");
  // A change of 9 (maximum and properties) has the maximum bit set and needs the master, while 8
  // (properties alone) is open to any member.
  bool mastersOnly = m.change & (SetRoom::kMaxPlayers | SetRoom::kOpen | SetRoom::kVisible);
  if (mastersOnly && room->master() != peer.actor)
    return Refuse(id, peer, Op::SetRoom, "only the room master changes the maximum, openness or visibility");
  // All the options are checked, even those that change does not select, so a sender must fill in
  // a valid maximum to change only the properties.
  if (std::string why = CheckOptions(m.options); !why.empty()) return Refuse(id, peer, Op::SetRoom, why);
  if ((m.change & SetRoom::kMaxPlayers) && m.options.maxPlayers < room->playerCount())
    return Refuse(id, peer, Op::SetRoom, fmt::format("a maximum of {} below the {} players in the room",
                                                     m.options.maxPlayers, room->playerCount()));
  RoomOptions& o = room->options();
  if (m.change & SetRoom::kMaxPlayers) o.maxPlayers = m.options.maxPlayers;
  if (m.change & SetRoom::kOpen) o.isOpen = m.options.isOpen;
  if (m.change & SetRoom::kVisible) o.isVisible = m.options.isVisible;
  if (m.change & SetRoom::kProperties) o.properties = m.options.properties;
  // The sender gets this as well, and the message carries the full options, not just the changed
  // ones.
  Broadcast(*room, RoomChanged{o}, 0);
}

// ---- objects, calls and streams -----------------------------------------------------------

void RoomService::On(PeerId id, Peer& peer, const Instantiate& m) {
  Room* room = RoomOf(peer);
  if (!room) return Refuse(id, peer, Op::Instantiate, "not in a room");
  if (m.path.empty() || m.path.size() > kMaxPathBytes)
    return Refuse(id, peer, Op::Instantiate, fmt::format("a template path of {} bytes", m.path.size()));
  // Actor 2 has base 2000. For an object of 3 views the first id may run from 2001 to 2997, so
  // that the last view is at most 2999; 2000 itself is refused.
  int32_t base = peer.actor * kViewsPerActor;
  if (m.viewCount < 1 || m.viewCount > kMaxViewsPerObject || m.firstViewId <= base ||
      m.firstViewId > base + kViewsPerActor - m.viewCount)
    return Refuse(id, peer, Op::Instantiate,
                  fmt::format("views {} (+{}) outside actor {}'s range", m.firstViewId, m.viewCount, peer.actor));
  if (!room->ViewsFree(m.firstViewId, m.viewCount))
    return Refuse(id, peer, Op::Instantiate, fmt::format("view {} is already in use", m.firstViewId));
  std::vector<uint8_t> frame = WireCodec::Encode(Instantiated{peer.actor, m});
  // Buffering comes before the object is added or announced, so a full buffer refuses the request
  // and leaves the room as it was. The sender broke no rule, so the refusal is not counted.
  if (!room->Buffer({peer.actor, m.firstViewId, true, frame}))
    return Refuse(id, peer, Op::Instantiate, "the room's buffer is full", false);
  room->AddObject(m.firstViewId, {peer.actor, m.viewCount});
  BroadcastFrame(*room, Channel::Reliable, frame, peer.actor);
}

void RoomService::On(PeerId id, Peer& peer, const Destroy& m) {
  Room* room = RoomOf(peer);
  if (!room) return Refuse(id, peer, Op::Destroy, "not in a room");
  auto object = room->ObjectOf(m.viewId);
  // An object is named by its first view alone: with views 1001 to 1003, ObjectOf finds the object
  // for 1002, but the request is refused.
  if (object == room->objects().end() || object->first != m.viewId)
    return Refuse(id, peer, Op::Destroy, fmt::format("view {} is no network-created object", m.viewId));
  if (object->second.owner != peer.actor)
    return Refuse(id, peer, Op::Destroy, fmt::format("view {} belongs to actor {}", m.viewId, object->second.owner));
  room->RemoveObject(m.viewId);
  Broadcast(*room, Destroyed{m.viewId}, peer.actor);
}

void RoomService::On(PeerId id, Peer& peer, const Rpc& m) {
  Room* room = RoomOf(peer);
  if (!room) return Refuse(id, peer, Op::Rpc, "not in a room");
  if (std::string why = CheckName("method", m.method, false); !why.empty()) return Refuse(id, peer, Op::Rpc, why);
  // An enum over uint8_t can hold values that no enumerator names, and this keeps them out.
  if (static_cast<uint8_t>(m.target) > static_cast<uint8_t>(Target::OthersBuffered))
    return Refuse(id, peer, Op::Rpc, fmt::format("target set {}", static_cast<int>(m.target)));
  if (m.args.size() > kMaxArguments) return Refuse(id, peer, Op::Rpc, fmt::format("{} arguments", m.args.size()));
  // Not counted against the sender: a call may cross the destruction of its object on the way.
  if (!IsSceneView(m.viewId) && room->ObjectOf(m.viewId) == room->objects().end())
    return Refuse(id, peer, Op::Rpc, fmt::format("\"{}\" for view {}, which is not in the room", m.method, m.viewId),
                  false);
  std::vector<uint8_t> frame = WireCodec::Encode(RpcFrom{peer.actor, m.viewId, m.method, m.args});
  // The size is taken from the relayed frame, which differs from the one received: it adds the
  // sender and leaves out the target.
  if (frame.size() > kMaxMessageBytes) return Refuse(id, peer, Op::Rpc, "a call too large to relay");
  if (IsBuffered(m.target) && !room->Buffer({peer.actor, m.viewId, false, frame}))
    return Refuse(id, peer, Op::Rpc, fmt::format("\"{}\": the room's buffer is full", m.method), false);
  // All and Others are relayed alike, with the sender skipped. The target only decides whether the
  // call is also buffered.
  BroadcastFrame(*room, Channel::Reliable, frame, peer.actor);
}

void RoomService::On(PeerId id, Peer& peer, const Stream& m) {
  Room* room = RoomOf(peer);
  if (!room) return Refuse(id, peer, Op::Stream, "not in a room");
  int32_t writer = room->StreamWriter(m.viewId);
  // Streams travel apart from the reliable channel, so one may overtake its object's creation: dropped unanswered.
  if (writer == 0) return;
  if (writer != peer.actor)
    return Refuse(id, peer, Op::Stream, fmt::format("view {} is not this player's to stream", m.viewId));
  if (m.values.size() > kMaxArguments) return Refuse(id, peer, Op::Stream, fmt::format("{} values", m.values.size()));
  std::vector<uint8_t> frame = WireCodec::Encode(StreamFrom{peer.actor, m.viewId, m.values});
  if (frame.size() > kMaxMessageBytes) return Refuse(id, peer, Op::Stream, "a stream tick too large to relay");
  BroadcastFrame(*room, Channel::Stream, frame, peer.actor);
}

// ---- membership -----------------------------------------------------------------------------

void RoomService::Enter(PeerId id, Peer& peer, Room& room) {
  // The reference stays valid through this method because nothing below adds or removes a member.
  const Room::Member& me = room.Add(id, peer.nickname);
  peer.room = room.name();
  peer.actor = me.info.actor;
  spdlog::info("peer {}: joined room \"{}\" as actor {} ({} of {})", id, room.name(), peer.actor, room.playerCount(),
               room.options().maxPlayers);
  // The joiner first gets the room's description, then the buffered frames in the order they were
  // stored, so a call comes after the creation of its view. Only then do the others hear of the
  // new player.
  Send(id, room.Describe(peer.actor));
  for (const Room::Buffered& b : room.buffered()) SendFrame(id, Channel::Reliable, b.frame);
  Broadcast(room, PlayerEntered{me.info}, peer.actor);
}

void RoomService::Leave(PeerId id, Peer& peer, bool becomeInactive) {
  auto it = rooms_.find(peer.room);
  Room& room = *it->second;
  int32_t actor = peer.actor;
  peer.room.clear();
  peer.actor = 0;
  // Once removed, the leaver is skipped by the broadcasts below, and the test for an empty room
  // sees only those who stay.
  bool masterMoved = room.Remove(actor);
  spdlog::info("peer {}: left room \"{}\"{}", id, room.name(), becomeInactive ? " (inactive)" : "");
  if (room.members().empty()) {
    // A lobby lasts as long as it has rooms, so made-up lobby names cannot pile up.
    auto lobby = lobbies_.find(room.lobby());
    std::erase(lobby->second, room.name());
    if (lobby->second.empty()) lobbies_.erase(lobby);
    spdlog::info("room \"{}\" closed", room.name());
    // This destroys the room, so it comes after the last use of the room reference.
    rooms_.erase(it);
    return;
  }
  // An inactive player may come back to its calls, so they stay whatever the room's clean-up.
  if (room.options().cleanupCacheOnLeave && !becomeInactive) {
    // The ids are collected first because RemoveObject erases from the map that the loop walks.
    std::vector<int32_t> owned;
    for (const auto& [first, object] : room.objects())
      if (object.owner == actor) owned.push_back(first);
    for (int32_t first : owned) {
      room.RemoveObject(first);
      Broadcast(room, Destroyed{first}, 0);
    }
    // RemoveObject has dropped what was buffered for the leaver's own views. This drops the calls
    // it made on scene views and on other players' objects.
    room.ForgetCallsOf(actor);
  }
  Broadcast(room, PlayerLeft{actor, becomeInactive}, 0);
  // This follows PlayerLeft on the same ordered channel, so clients learn who left before they
  // learn who takes over.
  if (masterMoved) Broadcast(room, MasterChanged{room.master()}, 0);
}

void RoomService::JoinFails(PeerId id, Op request, JoinError code, std::string_view message) {
  Send(id, JoinFailed{request, static_cast<int32_t>(code), std::string(message)});
}

// Enter sets peer.room and Leave clears it, and a room is erased only when its last member goes,
// so at() finds the room of a peer that has one.
Room* RoomService::RoomOf(const Peer& peer) {
  if (peer.room.empty()) return nullptr;
  return rooms_.at(peer.room).get();
}

// ---- checks and sending ---------------------------------------------------------------------

std::string RoomService::CheckName(std::string_view what, const std::string& name, bool mayBeEmpty) const {
  if (name.empty() && !mayBeEmpty) return fmt::format("an empty {}", what);
  if (name.size() > kMaxNameBytes) return fmt::format("a {} of {} bytes (at most {})", what, name.size(), kMaxNameBytes);
  // The cast keeps UTF-8 bytes of 0x80 and above, which are negative where char is signed, from
  // counting as control characters.
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return fmt::format("a {} with control characters", what);
  return {};
}

std::string RoomService::CheckOptions(const RoomOptions& o) const {
  if (o.maxPlayers < 1 || o.maxPlayers > kMaxPlayersPerRoom)
    return fmt::format("a maximum of {} players (1 to {})", o.maxPlayers, kMaxPlayersPerRoom);
  if (o.properties.size() > kMaxProperties) return fmt::format("{} room properties", o.properties.size());
  for (const auto& [key, value] : o.properties)
    if (std::string why = CheckName("property name", key, false); !why.empty()) return why;
  // A room's description goes to every joiner in one frame, so its properties must leave room for the players.
  if (WireCodec::Encode(RoomChanged{o}).size() > kMaxMessageBytes / 2) return "room properties too large";
  return {};
}

void RoomService::Refuse(PeerId id, Peer& peer, Op request, std::string_view reason, bool breaksRule) {
  spdlog::warn("peer {}: refused {}: {}", id, OpName(request), reason);
  if (breaksRule) {
    // The window starts at its first counted refusal and does not slide. After seven refusals from
    // time 100, an eighth at 110 reaches the limit, but one at 111 starts a new count at 1.
    if (peer.refusals == 0 || now_ - peer.refusalsSince > kRefusalWindowSeconds) {
      peer.refusals = 0;
      peer.refusalsSince = now_;
    }
    ++peer.refusals;
  }
  // The client is answered whether or not the refusal counts against it.
  Send(id, Refused{request, std::string(reason)});
}

void RoomService::Send(PeerId id, const Message& message) {
  std::vector<uint8_t> frame = WireCodec::Encode(message);
  link_.Send(id, ChannelOf(OpOf(message)), frame);
}

// The message is encoded once for all receivers. Actor numbers start at 1, so an except of 0
// leaves nobody out.
void RoomService::Broadcast(const Room& room, const Message& message, int32_t except) {
  std::vector<uint8_t> frame = WireCodec::Encode(message);
  BroadcastFrame(room, ChannelOf(OpOf(message)), frame, except);
}

void RoomService::BroadcastFrame(const Room& room, Channel channel, std::span<const uint8_t> frame, int32_t except) {
  for (const Room::Member& m : room.members())
    if (m.info.actor != except) link_.Send(m.peer, channel, frame);
}

}  // namespace room

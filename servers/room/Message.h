#pragma once
// Every message between a client and the room service. Each kind lists its fields once; the codec
// walks that list to write and to read, so the two can never disagree.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace room {

using engine::Value;
using Properties = std::vector<std::pair<std::string, Value>>;

enum class Op : uint8_t {
  // client -> service
  Hello = 1, AskRegion, JoinLobby, JoinRandom, CreateRoom, JoinRoom, LeaveRoom, SetNickname, SetRoom, Instantiate,
  Destroy, Rpc, Stream, StatusQuery,
  // service -> client
  Welcome = 64, RegionAnswer, JoinedLobby, JoinFailed, JoinedRoom, LeftRoom, PlayerEntered, PlayerLeft,
  MasterChanged, RoomChanged, NicknameChanged, Instantiated, Destroyed, RpcFrom, StreamFrom, Refused, Status,
};

// Who a remote call runs on. The sender runs its own copy of an All call itself.
enum class Target : uint8_t { All, Others, AllBuffered, OthersBuffered };
inline bool IsBuffered(Target t) { return t == Target::AllBuffered || t == Target::OthersBuffered; }

// Why a join did not happen; JoinRandom fails with NoMatch on the normal path.
enum class JoinError : int32_t { NoMatch = 32760, GameFull = 32765, GameClosed = 32764, GameDoesNotExist = 32758,
                                 NameTaken = 32766, TooManyRooms = 32762, NotInLobby = 32757, AlreadyInRoom = 32750 };

#define ROOM_FIELDS(...) \
  template <class A>     \
  void Fields(A& a) {    \
    a(__VA_ARGS__);      \
  }
#define ROOM_NO_FIELDS \
  template <class A>   \
  void Fields(A&) {}

struct RoomOptions {
  int32_t maxPlayers = 2;
  bool isOpen = true;
  bool isVisible = true;
  bool cleanupCacheOnLeave = true;
  Properties properties;
  ROOM_FIELDS(maxPlayers, isOpen, isVisible, cleanupCacheOnLeave, properties)
};

struct PlayerInfo {
  int32_t actor = 0;
  std::string nickname;
  ROOM_FIELDS(actor, nickname)
};

struct Hello { static constexpr Op kOp = Op::Hello; std::string appId; std::string nickname; ROOM_FIELDS(appId, nickname) };
struct AskRegion { static constexpr Op kOp = Op::AskRegion; std::string region; ROOM_FIELDS(region) };
struct JoinLobby { static constexpr Op kOp = Op::JoinLobby; std::string lobby; ROOM_FIELDS(lobby) };
struct JoinRandom { static constexpr Op kOp = Op::JoinRandom; ROOM_NO_FIELDS };
// An empty name asks the service to name the room.
struct CreateRoom { static constexpr Op kOp = Op::CreateRoom; std::string name; RoomOptions options; ROOM_FIELDS(name, options) };
struct JoinRoom { static constexpr Op kOp = Op::JoinRoom; std::string name; ROOM_FIELDS(name) };
struct LeaveRoom { static constexpr Op kOp = Op::LeaveRoom; bool becomeInactive = false; ROOM_FIELDS(becomeInactive) };
struct SetNickname { static constexpr Op kOp = Op::SetNickname; std::string nickname; ROOM_FIELDS(nickname) };
// The room master changes the room: maximum, openness, visibility; any member the custom properties.
struct SetRoom {
  static constexpr Op kOp = Op::SetRoom;
  enum : uint8_t { kMaxPlayers = 1, kOpen = 2, kVisible = 4, kProperties = 8 };
  uint8_t change = 0;
  RoomOptions options;
  ROOM_FIELDS(change, options)
};
struct Instantiate {
  static constexpr Op kOp = Op::Instantiate;
  std::string path;
  int32_t firstViewId = 0;
  int32_t viewCount = 0;
  engine::Vector3 position;
  engine::Quaternion rotation;
  ROOM_FIELDS(path, firstViewId, viewCount, position, rotation)
};
struct Destroy { static constexpr Op kOp = Op::Destroy; int32_t viewId = 0; ROOM_FIELDS(viewId) };
struct Rpc {
  static constexpr Op kOp = Op::Rpc;
  int32_t viewId = 0;
  std::string method;
  Target target = Target::All;
  std::vector<Value> args;
  ROOM_FIELDS(viewId, method, target, args)
};
struct Stream { static constexpr Op kOp = Op::Stream; int32_t viewId = 0; std::vector<Value> values; ROOM_FIELDS(viewId, values) };
struct StatusQuery { static constexpr Op kOp = Op::StatusQuery; ROOM_NO_FIELDS };

struct Welcome { static constexpr Op kOp = Op::Welcome; ROOM_NO_FIELDS };
// An empty master address: this connection serves as the master too.
struct RegionAnswer { static constexpr Op kOp = Op::RegionAnswer; std::string region; std::string masterAddress; ROOM_FIELDS(region, masterAddress) };
struct JoinedLobby { static constexpr Op kOp = Op::JoinedLobby; std::string lobby; ROOM_FIELDS(lobby) };
struct JoinFailed {
  static constexpr Op kOp = Op::JoinFailed;
  Op request = Op::JoinRandom;
  int32_t code = 0;
  std::string message;
  ROOM_FIELDS(request, code, message)
};
struct JoinedRoom {
  static constexpr Op kOp = Op::JoinedRoom;
  std::string name;
  int32_t actor = 0;
  int32_t master = 0;
  RoomOptions options;
  std::vector<PlayerInfo> players;  // everyone in the room, this client included
  ROOM_FIELDS(name, actor, master, options, players)
};
struct LeftRoom { static constexpr Op kOp = Op::LeftRoom; ROOM_NO_FIELDS };
struct PlayerEntered { static constexpr Op kOp = Op::PlayerEntered; PlayerInfo player; ROOM_FIELDS(player) };
struct PlayerLeft { static constexpr Op kOp = Op::PlayerLeft; int32_t actor = 0; bool inactive = false; ROOM_FIELDS(actor, inactive) };
struct MasterChanged { static constexpr Op kOp = Op::MasterChanged; int32_t actor = 0; ROOM_FIELDS(actor) };
struct RoomChanged { static constexpr Op kOp = Op::RoomChanged; RoomOptions options; ROOM_FIELDS(options) };
struct NicknameChanged { static constexpr Op kOp = Op::NicknameChanged; PlayerInfo player; ROOM_FIELDS(player) };
struct Instantiated {
  static constexpr Op kOp = Op::Instantiated;
  int32_t owner = 0;
  Instantiate object;
  ROOM_FIELDS(owner, object)
};
struct Destroyed { static constexpr Op kOp = Op::Destroyed; int32_t viewId = 0; ROOM_FIELDS(viewId) };
struct RpcFrom {
  static constexpr Op kOp = Op::RpcFrom;
  int32_t sender = 0;
  int32_t viewId = 0;
  std::string method;
  std::vector<Value> args;
  ROOM_FIELDS(sender, viewId, method, args)
};
struct StreamFrom {
  static constexpr Op kOp = Op::StreamFrom;
  int32_t sender = 0;
  int32_t viewId = 0;
  std::vector<Value> values;
  ROOM_FIELDS(sender, viewId, values)
};
// A message of this client's was refused; the reason is the one the service logged.
struct Refused { static constexpr Op kOp = Op::Refused; Op request = Op::Hello; std::string reason; ROOM_FIELDS(request, reason) };
struct Status {
  static constexpr Op kOp = Op::Status;
  int32_t rooms = 0;
  int32_t waitingRooms = 0;  // open, visible and with a free seat
  int32_t players = 0;
  ROOM_FIELDS(rooms, waitingRooms, players)
};

#undef ROOM_FIELDS
#undef ROOM_NO_FIELDS

using Message = std::variant<Hello, AskRegion, JoinLobby, JoinRandom, CreateRoom, JoinRoom, LeaveRoom, SetNickname,
                             SetRoom, Instantiate, Destroy, Rpc, Stream, StatusQuery, Welcome, RegionAnswer,
                             JoinedLobby, JoinFailed, JoinedRoom, LeftRoom, PlayerEntered, PlayerLeft, MasterChanged,
                             RoomChanged, NicknameChanged, Instantiated, Destroyed, RpcFrom, StreamFrom, Refused, Status>;

inline Op OpOf(const Message& m) {
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kOp; }, m);
}
const char* OpName(Op op);

// Which channel carries a message: view streams go unreliable and sequenced, all else reliable and ordered.
enum class Channel : uint8_t { Reliable = 0, Stream = 1 };
inline Channel ChannelOf(Op op) { return op == Op::Stream || op == Op::StreamFrom ? Channel::Stream : Channel::Reliable; }

}  // namespace room

/*
 * Takes a player from a bare connection to a shared room, one service callback at a time: Connect
 * opens the connection, OnConnectedToMaster enters the lobby, OnJoinedLobby tries a random room,
 * and OnJoinRandomFailed makes one when that fails. Once players share a room, their names arrive
 * as remote calls and go to the two name labels. On the way out, Disconnect only resets labels and
 * routines, while DisconnectServer and ReturnMultiRoom also close the connection. The bodies are
 * templates over the concrete manager, so state such as roomName and pv belongs to each manager's
 * own object.
 */
#include "game/services/RoomSession.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/NetworkSession.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/OnlineGames.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/PlayerName.h"
#include "game/persistence/DbData.h"
#include "game/services/NetworkRoomManager.h"
#include "game/services/OrvekMiravoGameService.h"

namespace engine {

// The text form of each RoomType. The array size is written out, so a new room type needs both its
// pair here and a larger count. The specialization has to stand before any code that would use
// EnumNames for this type.
template <>
struct EnumNames<game::RoomType> {
  static constexpr std::array<std::pair<game::RoomType, const char*>, 2> values{
      {{game::RoomType::WORLD, "WORLD"}, {game::RoomType::FRIEND, "FRIEND"}}};
};

}  // namespace engine

namespace game {

namespace {

engine::NetworkSession& Session(engine::World& world) { return world.Service<engine::NetworkSession>(); }

// The other player learns a name only from a call that names one.
bool IsName(const std::string& name) { return !name.empty() && name != "0"; }

}  // namespace

template <class Self>
const engine::FieldTable& RoomSession<Self>::SharedFields() {
  using S = RoomSession<Self>;
  // Built once for each manager type, on the first call, on top of the singleton's own fields.
  // isConnectComplete is left out, so it is runtime state and not a field this table offers to a
  // scene.
  static const engine::FieldTable table = engine::FieldTable(&Singleton<Self>::Fields())
                                              .Add("roomType", &S::roomType)
                                              .Add("roomName", &S::roomName)
                                              .Add("isRegion", &S::isRegion)
                                              .Add("region_Current", &S::region_Current)
                                              .Add("region", &S::region)
                                              .Add("maxPlayers", &S::maxPlayers)
                                              .Add("AppId", &S::AppId)
                                              .Add("text_Connect", &S::text_Connect)
                                              .Add("name_P1", &S::name_P1)
                                              .Add("name_P2", &S::name_P2)
                                              .Add("pv", &S::pv);
  return table;
}

template <class Self>
const engine::MethodTable& RoomSession<Self>::SharedMethods() {
  using S = RoomSession<Self>;
  // Connect has two overloads, so the cast picks the one without an argument; a bare &S::Connect
  // would be ambiguous. Disconnect, DisconnectServer and ReturnMultiRoom are virtual, so a call by
  // name still reaches a manager's override.
  static const engine::MethodTable table =
      engine::MethodTable()
          .Add("Connect", static_cast<void (S::*)()>(&S::Connect))
          .Add("ConnectServer", &S::ConnectServer)
          .Add("JoinFriendRoom", &S::JoinFriendRoom)
          .Add("JoinRandomRoom", &S::JoinRandomRoom)
          .Add("CreateRoom", &S::CreateRoom)
          .Add("SetPlayerProp", &S::SetPlayerProp)
          .Add("Disconnect", &S::Disconnect)
          .Add("DisconnectServer", &S::DisconnectServer)
          .Add("FullDisconnect", &S::FullDisconnect)
          .Add("ReturnMultiRoom", &S::ReturnMultiRoom)
          .Add("Check_Nickname", &S::Check_Nickname)
          .Add("onNet_LoadScene", &S::onNet_LoadScene)
          .Add("MasterImageOn", &S::MasterImageOn)
          .Add("ClientImageOn", &S::ClientImageOn);
  return table;
}

// A session always begins afresh with the lobby, also on the way back from a match.
template <class Self>
void RoomSession<Self>::Start() {
  pv = this->template GetComponent<engine::NetworkView>();
  // An identifier already set is kept; only an empty one falls back to the build settings.
  if (AppId.empty()) AppId = this->world().template Service<engine::BuildConfig>().settings.multiplayerAppId;
  // These overwrite what a scene may have stored in the same fields, so a room type or size set
  // there does not outlast Start.
  roomType = RoomType::WORLD;
  maxPlayers = 2;
  roomName.clear();
  isRegion = false;
  engine::NetworkSession& session = Session(this->world());
  // A connection still open from an earlier match is closed here, so the next Connect starts from
  // a closed session.
  if (session.isConnected()) session.Disconnect();
}

// ---- connecting and finding a room -------------------------------------------------------------

template <class Self>
void RoomSession<Self>::Connect() {
  engine::NetworkSession& session = Session(this->world());
  // The settings and the nickname are put in place before session.Connect, which is the call that
  // uses them.
  session.settings.appId = AppId;
  session.settings.useNameServer = true;
  session.settings.region = kRegion;
  // The other headset knows this player by the online-games name.
  engine::OnlineGames& games = engine::OnlineGames::Of(this->world());
  // A player who is not signed in keeps whatever nickname the session already holds.
  if (games.isSignedIn()) session.SetNickName(games.displayName());
  session.Connect();
}

template <class Self>
void RoomSession<Self>::ConnectServer(std::string) {
  // The region argument is ignored, as Connect uses kRegion. Start clears isRegion, so this
  // connects unless something has set the flag since.
  if (!isRegion) Connect();
}

template <class Self>
void RoomSession<Self>::Connect(std::string) {}

template <class Self>
void RoomSession<Self>::JoinFriendRoom() {}

template <class Self>
void RoomSession<Self>::JoinRandomRoom() {
  Session(this->world()).JoinRandomRoom();
}

template <class Self>
void RoomSession<Self>::CreateRoom() {
  // Uses maxPlayers directly, whereas a failed random join asks RoomSizeAfterFailedJoin. For
  // OrvekMiravoGameService after Start, this asks for a room of 2 and the failed join for one of
  // 10.
  CreateRoomFor(maxPlayers);
}

template <class Self>
void RoomSession<Self>::CreateRoomFor(int maximum) {
  room::RoomOptions options;
  options.maxPlayers = maximum;
  // The names and the move into the match are buffered calls a late joiner must still get.
  options.cleanupCacheOnLeave = false;
  options.properties = {};
  Session(this->world()).CreateRoom("", options);
}

template <class Self>
void RoomSession<Self>::SetPlayerProp() {
  Session(this->world()).SetCustomRoomProperties({});
}

template <class Self>
void RoomSession<Self>::OnConnectedToMaster() {
  Session(this->world()).JoinLobby(kLobbyName);
}

template <class Self>
void RoomSession<Self>::OnJoinedLobby() {
  JoinRandomRoom();
}

template <class Self>
void RoomSession<Self>::OnJoinRandomFailed(short returnCode, const std::string& message) {
  engine::Log::Infof("Random join failed ({} {}); creating a room", returnCode, message);
  // The size comes from a virtual call, so a manager can open a room larger than maxPlayers
  // without changing that field.
  CreateRoomFor(RoomSizeAfterFailedJoin());
}

template <class Self>
int RoomSession<Self>::PlayerCount() {
  // The room pointer is null outside a room; the 0 given then makes ReturnMultiRoom skip both of
  // its count branches.
  const engine::NetworkRoom* room = Session(this->world()).currentRoom();
  return room ? room->playerCount() : 0;
}

// ---- leaving -------------------------------------------------------------------------------------

template <class Self>
void RoomSession<Self>::ResetLabelsAndRoutines() {
  // Either label may be unset in a scene, so each is checked before use.
  if (name_P1) name_P1->setText("Player1");
  if (name_P2) name_P2->setText("Player2");
  this->StopAllCoroutines();
}

template <class Self>
void RoomSession<Self>::Disconnect() {
  // The network session stays connected; DisconnectServer is the variant that closes it.
  ResetLabelsAndRoutines();
}

template <class Self>
void RoomSession<Self>::DisconnectServer() {
  ResetLabelsAndRoutines();
  engine::NetworkSession& session = Session(this->world());
  if (session.isConnected()) session.Disconnect();
}

template <class Self>
void RoomSession<Self>::FullDisconnect() {
  roomName.clear();
  // Disconnect is virtual, so a manager's own override runs here, between clearing the room name
  // and taking region back from region_Current.
  Disconnect();
  region = region_Current;
}

template <class Self>
void RoomSession<Self>::ShowOffline(const engine::Handle<engine::Text>& label) {
  if (label) label->setText(kOffline);
}

// What was queued goes out before the connection closes.
template <class Self>
void RoomSession<Self>::ReturnMultiRoom() {
  engine::NetworkSession& session = Session(this->world());
  // Counted before the connection closes, since afterwards there is no room to count. A count
  // other than 1 or 2 queues nothing extra and goes straight on to the closing steps.
  int players = PlayerCount();
  if (players == 1) {
    ShowOffline(name_P1);
    session.Flush();
  } else if (players == 2) {
    // The empty nickname is set before the flush so that it can leave with the other queued data.
    session.SetNickName("");
    ShowOffline(name_P2);
    session.Flush();
  }
  this->StopAllCoroutines();
  if (session.isConnected()) session.Disconnect();
  isConnectComplete = false;
  // Both labels end up offline whatever the count was, including when no room was joined.
  ShowOffline(name_P1);
  ShowOffline(name_P2);
  // GameDataCtrl holds its own copies of the names, so they are cleared as well; otherwise the
  // last match's names would remain there. Without an instance there is nothing to clear.
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) {
    data->name_P1.clear();
    data->name_P2.clear();
  }
}

// ---- remote calls ---------------------------------------------------------------------------------

template <class Self>
void RoomSession<Self>::Check_Nickname(std::string Name, bool isMasterPlayer) {
  // The flag picks the label: true writes to name_P1, false to name_P2. The same name and flag
  // then go to DbData to fetch that player's data.
  ReceivePlayerName(Name, isMasterPlayer, isMasterPlayer ? name_P1 : name_P2);
  DbData::GetInstance().Call_DownloadData(Name, isMasterPlayer);
}

template <class Self>
void RoomSession<Self>::onNet_LoadScene() {}

template <class Self>
void RoomSession<Self>::MasterImageOn(std::string name) {
  // An empty name or "0" is dropped, so the label keeps its present text.
  if (IsName(name)) ReceivePlayerName(name, true, name_P1);
}

template <class Self>
void RoomSession<Self>::ClientImageOn(std::string name) {
  if (IsName(name)) ReceivePlayerName(name, false, name_P2);
}

// The member bodies live in this source file, so each manager type must be instantiated here. A
// further manager without such a line would fail to link.
template class RoomSession<NetworkRoomManager>;
template class RoomSession<OrvekMiravoGameService>;

}  // namespace game

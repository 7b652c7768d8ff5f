#include "game/services/NetworkRoomManager.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkSession.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/OnlineGames.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/persistence/DbData.h"

namespace game {

namespace {

engine::NetworkSession& Session(engine::World& world) { return world.Service<engine::NetworkSession>(); }

// The other player learns a name only from a call that names one.
bool IsName(const std::string& name) { return !name.empty() && name != "0"; }

}  // namespace

const engine::MethodTable& NetworkRoomManager::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable()
          .Add("Connect", static_cast<void (NetworkRoomManager::*)()>(&NetworkRoomManager::Connect))
          .Add("ConnectServer", &NetworkRoomManager::ConnectServer)
          .Add("JoinFriendRoom", &NetworkRoomManager::JoinFriendRoom)
          .Add("JoinRandomRoom", &NetworkRoomManager::JoinRandomRoom)
          .Add("CreateRoom", &NetworkRoomManager::CreateRoom)
          .Add("SetPlayerProp", &NetworkRoomManager::SetPlayerProp)
          .Add("Disconnect", &NetworkRoomManager::Disconnect)
          .Add("DisconnectServer", &NetworkRoomManager::DisconnectServer)
          .Add("FullDisconnect", &NetworkRoomManager::FullDisconnect)
          .Add("ReturnMultiRoom", &NetworkRoomManager::ReturnMultiRoom)
          .Add("Check_Nickname", &NetworkRoomManager::Check_Nickname)
          .Add("onNet_LoadScene", &NetworkRoomManager::onNet_LoadScene)
          .Add("OnLoadScene", &NetworkRoomManager::OnLoadScene)
          .Add("MasterImageOn", &NetworkRoomManager::MasterImageOn)
          .Add("ClientImageOn", &NetworkRoomManager::ClientImageOn);
  return table;
}

// A session always begins afresh with the lobby, also on the way back from a match.
void NetworkRoomManager::Start() {
  pv = GetComponent<engine::NetworkView>();
  if (AppId.empty()) AppId = world().Service<engine::BuildConfig>().settings.multiplayerAppId;
  roomType = RoomType::WORLD;
  maxPlayers = 2;
  roomName.clear();
  isRegion = false;
  engine::NetworkSession& session = Session(world());
  if (session.isConnected()) session.Disconnect();
}

void NetworkRoomManager::OnGUI() {
  if (world().Service<engine::Device>().internetReachability() == engine::NetworkReachability::NotReachable &&
      text_Connect)
    text_Connect->setText("인터넷이 연결되어있지 않습니다.");
}

// ---- connecting and finding a room -------------------------------------------------------------

void NetworkRoomManager::Connect() {
  engine::NetworkSession& session = Session(world());
  session.settings.appId = AppId;
  session.settings.useNameServer = true;
  session.settings.region = kRegion;
  // The other headset knows this player by the online-games name.
  engine::OnlineGames& games = engine::OnlineGames::Of(world());
  if (games.isSignedIn()) session.SetNickName(games.displayName());
  session.ConnectUsingSettings();
}

void NetworkRoomManager::ConnectServer(std::string) {
  if (!isRegion) Connect();
}

void NetworkRoomManager::Connect(std::string) {}

void NetworkRoomManager::JoinFriendRoom() {}

void NetworkRoomManager::JoinRandomRoom() { Session(world()).JoinRandomRoom(); }

void NetworkRoomManager::CreateRoom() {
  room::RoomOptions options;
  options.maxPlayers = maxPlayers;
  // The names and the move into the match are buffered calls a late joiner must still get.
  options.cleanupCacheOnLeave = false;
  options.properties = {};
  Session(world()).CreateRoom("", options);
}

void NetworkRoomManager::SetPlayerProp() { Session(world()).SetCustomRoomProperties({}); }

void NetworkRoomManager::OnConnectedToMaster() { Session(world()).JoinLobby(kLobbyName); }

void NetworkRoomManager::OnJoinedLobby() { JoinRandomRoom(); }

// No open room is the first player's normal way in: that player makes the room.
void NetworkRoomManager::OnJoinRandomFailed(short returnCode, const std::string& message) {
  engine::Log::Infof("Random join failed ({} {}); creating a room", returnCode, message);
  CreateRoom();
}

void NetworkRoomManager::OnJoinedRoom() {
  if (LobbyMainUIManager* lobby = LobbyMainUIManager::Instance().get()) lobby->Call_JoinedFunc();
}

void NetworkRoomManager::OnPlayerEnteredRoom(const engine::NetworkPlayer&) {
  if (!Session(world()).isMasterClient()) return;
  isConnectComplete = true;
  if (LobbyMainUIManager* lobby = LobbyMainUIManager::Instance().get()) lobby->Call_ConnectedFunc();
}

// ---- leaving -------------------------------------------------------------------------------------

void NetworkRoomManager::Disconnect() {
  if (name_P1) name_P1->setText("Player1");
  if (name_P2) name_P2->setText("Player2");
  StopAllCoroutines();
}

void NetworkRoomManager::DisconnectServer() {
  Disconnect();
  engine::NetworkSession& session = Session(world());
  if (session.isConnected()) session.Disconnect();
}

void NetworkRoomManager::FullDisconnect() {
  roomName.clear();
  Disconnect();
  region = region_Current;
}

void NetworkRoomManager::ShowOffline(const engine::Handle<engine::Text>& label) {
  if (label) label->setText(kOffline);
}

// What was queued goes out before the connection closes.
void NetworkRoomManager::ReturnMultiRoom() {
  engine::NetworkSession& session = Session(world());
  const engine::NetworkRoom* room = session.currentRoom();
  int players = room ? room->playerCount() : 0;
  if (players == 1) {
    ShowOffline(name_P1);
    session.SendOutgoingCommands();
  } else if (players == 2) {
    session.SetNickName("");
    ShowOffline(name_P2);
    session.SendOutgoingCommands();
  }
  StopAllCoroutines();
  if (session.isConnected()) session.Disconnect();
  isConnectComplete = false;
  ShowOffline(name_P1);
  ShowOffline(name_P2);
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) {
    data->name_P1.clear();
    data->name_P2.clear();
  }
}

// ---- remote calls ---------------------------------------------------------------------------------

void NetworkRoomManager::Check_Nickname(std::string Name, bool isMasterPlayer) {
  const engine::Handle<engine::Text>& label = isMasterPlayer ? name_P1 : name_P2;
  if (label) label->setText(Name);
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) {
    (isMasterPlayer ? data->name_P1 : data->name_P2) = Name;
    (isMasterPlayer ? data->isReceipt_P1 : data->isReceipt_P2) = true;
  }
  DbData::GetInstance().Call_DownloadData(Name, isMasterPlayer);
}

void NetworkRoomManager::onNet_LoadScene() {}

void NetworkRoomManager::OnLoadScene() { StopAllCoroutines(); }

void NetworkRoomManager::MasterImageOn(std::string name) {
  if (!IsName(name)) return;
  if (name_P1) name_P1->setText(name);
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) {
    data->isReceipt_P1 = true;
    data->name_P1 = name;
  }
}

void NetworkRoomManager::ClientImageOn(std::string name) {
  if (!IsName(name)) return;
  if (name_P2) name_P2->setText(name);
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) {
    data->isReceipt_P2 = true;
    data->name_P2 = name;
  }
}

}  // namespace game

#pragma once
// What the lobby's two session managers share: the connection to the service's one region, the
// named lobby and its random join, the room made when none is open, the players' names by a
// buffered call, the leaving, and the fresh start with every lobby. The lobby-driven manager and
// the self-contained one put their own room handling on top.
#include <cstdint>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/Singleton.h"

namespace game {

enum class RoomType : int32_t { WORLD = 0, FRIEND = 1 };

template <class Self>
class RoomSession : public Singleton<Self> {
 public:
  using RoomType = game::RoomType;

  // The service's fixed places: one region, one lobby.
  static constexpr const char* kRegion = "kr";
  static constexpr const char* kLobbyName = "com.Corvane.Test";
  // What the labels show once the session is down.
  static constexpr const char* kOffline = "비접속";
  static constexpr const char* kNoInternet = "인터넷이 연결되어있지 않습니다.";

  RoomType roomType = RoomType::WORLD;
  std::string roomName;
  bool isRegion = false;
  std::string region_Current;
  std::string region;
  uint8_t maxPlayers = 2;
  // The service application identifier; the build's multiplayer.appId unless the scene sets one.
  std::string AppId;
  bool isConnectComplete = false;
  engine::Handle<engine::Text> text_Connect;
  engine::Handle<engine::Text> name_P1;
  engine::Handle<engine::Text> name_P2;
  engine::Handle<engine::NetworkView> pv;

  void Start() override;

  void Connect();
  void ConnectServer(std::string region);
  void Connect(std::string region);
  void JoinFriendRoom();
  void JoinRandomRoom();
  void CreateRoom();
  void SetPlayerProp();
  virtual void Disconnect();
  virtual void DisconnectServer();
  void FullDisconnect();
  virtual void ReturnMultiRoom();

  // Remote calls.
  void Check_Nickname(std::string Name, bool isMasterPlayer);
  void onNet_LoadScene();
  void MasterImageOn(std::string name);
  void ClientImageOn(std::string name);

  // The service's callbacks.
  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnJoinRandomFailed(short returnCode, const std::string& message) override;

  // The calls both managers answer by name, and the fields both take from a scene.
  static const engine::MethodTable& SharedMethods();
  static const engine::FieldTable& SharedFields();

 protected:
  RoomSession() = default;
  // No open room is the first player's normal way in: that player makes one for this many.
  virtual int RoomSizeAfterFailedJoin() const { return maxPlayers; }
  void CreateRoomFor(int maximum);
  // The name labels back to "Player1" and "Player2", and this component's routines stopped.
  void ResetLabelsAndRoutines();
  // The session's player count now, 0 outside a room.
  int PlayerCount();
  void ShowOffline(const engine::Handle<engine::Text>& label);
};

}  // namespace game

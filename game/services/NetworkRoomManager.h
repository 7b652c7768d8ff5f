#pragma once
// The online session manager of the lobby: it connects to the multiplayer service, finds a room
// in the named lobby (or makes one when none is open), tells the lobby menu when a room is joined
// and when the second player arrives, and takes the session down again. Both headsets learn each
// other's names through one buffered remote call; the room master starts the move into the match.
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/Singleton.h"

namespace game {

class NetworkRoomManager : public Singleton<NetworkRoomManager> {
  ENGINE_METHODS()
 public:
  enum class RoomType : int32_t { WORLD = 0, FRIEND = 1 };

  // The service's fixed places: one region, one lobby.
  static constexpr const char* kRegion = "kr";
  static constexpr const char* kLobbyName = "com.Corvane.Test";
  // What the labels show once the session is down.
  static constexpr const char* kOffline = "비접속";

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
  void OnGUI() override;

  void Connect();
  void ConnectServer(std::string region);
  void Connect(std::string region);
  void JoinFriendRoom();
  void JoinRandomRoom();
  void CreateRoom();
  void SetPlayerProp();
  void Disconnect();
  void DisconnectServer();
  void FullDisconnect();
  void ReturnMultiRoom();

  // Remote calls.
  void Check_Nickname(std::string Name, bool isMasterPlayer);
  void onNet_LoadScene();
  void OnLoadScene();
  void MasterImageOn(std::string name);
  void ClientImageOn(std::string name);

  // The service's callbacks.
  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnJoinRandomFailed(short returnCode, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const engine::NetworkPlayer& newPlayer) override;

 private:
  void ShowOffline(const engine::Handle<engine::Text>& label);
};

}  // namespace game

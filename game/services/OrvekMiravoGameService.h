#pragma once
// A session manager that runs the whole matching flow by itself, for a lobby without the menu: the
// players are "Player1" and "Player2", it shows its own waiting line and each player's record,
// and the joiner's buffered call moves both headsets into the online range.
#include <array>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/Routine.h"
#include "game/services/RoomSession.h"

namespace game {

class OrvekMiravoGameService : public RoomSession<OrvekMiravoGameService> {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  // A room is made this big and lowered to two by its first player.
  static constexpr int kFirstRoomSize = 10;
  static constexpr const char* kWaitingText = "상대방을 기다리는 중";

  std::array<engine::Handle<engine::Text>, 4> text_Player1_WLR;
  std::array<engine::Handle<engine::Text>, 4> text_Player2_WLR;
  engine::Handle<engine::Image> image_My;
  engine::Handle<engine::Image> image_You;
  bool isGuiEnd = false;

  void OnGUI() override;

  void Disconnect() override;
  void DisconnectServer() override;
  void ReturnMultiRoom() override;

  // Remote calls.
  void OnLoadScene();
  void SerialWLR(std::string Rank, std::string WinScore, std::string LoseScore, std::string Rate, bool isMaster);

  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const engine::NetworkPlayer& newPlayer) override;

  // A win rate as the record line shows it: one decimal at most, halves to the even neighbour,
  // then "%"; nothing for a text that is not a number.
  static std::string RateText(const std::string& rate);

 protected:
  int RoomSizeAfterFailedJoin() const override { return kFirstRoomSize; }

 private:
  static void Empty(std::array<engine::Handle<engine::Text>, 4>& line);
  engine::Routine CorConnecting();
  engine::Routine CorLoadScene();
};

}  // namespace game

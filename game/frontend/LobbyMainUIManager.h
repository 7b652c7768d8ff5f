#pragma once
// The lobby's menu: from the start menu to the game-mode choice, the stage choice and the online
// panels, the settings panel, the friend-code pad and the server-region page, and the start of a
// single-play match. Its panels are shown and hidden by the animator of the lobby's object, whose
// triggers carry the menu commands' names. Once online play is chosen it also answers the session
// manager: a room joined, the second player arrived, both headsets' names, the move into the match.
#include <array>
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/LocalizingManager.h"
#include "game/frontend/Singleton.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class LobbyMainUIManager : public Singleton<LobbyMainUIManager> {
  ENGINE_METHODS(Singleton<LobbyMainUIManager>)
  ENGINE_FIELDS(Singleton<LobbyMainUIManager>)
 public:
  static constexpr size_t kCaptions = 69;
  static constexpr size_t kCodeDigits = 4;
  // The region page's "BestRegion" button.
  static constexpr int32_t kBestRegionButton = 4;

  engine::Handle<engine::Animator> anim;
  std::vector<int32_t> list;
  engine::Handle<engine::GameObject> ob_FriendPW;
  engine::Handle<engine::GameObject> ob_Pointers;
  engine::Handle<engine::GameObject> ob_FullInfo;
  std::array<engine::Handle<engine::Text>, kCodeDigits> text_Password;
  engine::Handle<engine::Text> text_PasswardTitle;
  engine::Handle<engine::Text> text_Region;
  std::vector<engine::Handle<engine::Text>> text_Local;
  std::array<engine::Handle<engine::Text>, 2> text_Nickname;
  engine::Handle<engine::Text> text_Version;
  bool isMulti = false;
  LocalizingManager::CaptionTable str_Local = Captions();
  std::vector<engine::Handle<engine::Button>> button_Region;
  std::vector<engine::Handle<engine::Button>> button_Level;
  engine::Handle<engine::Image> image_My;
  engine::Handle<engine::Image> image_You;
  bool isLevelClear = false;
  engine::Handle<engine::Text> text_Connect;
  engine::Handle<engine::Transform> HeadCamera;
  engine::Handle<engine::NetworkView> pv;

  // The lobby's captions, English, Korean and Chinese.
  static LocalizingManager::CaptionTable Captions();

  void Start() override;

  // Ignored until the player has recentred in the lobby.
  void ClickAnimButton(std::string str);
  void ClickSingleStartButton(int32_t level);
  void ClickNumButton(int32_t num);
  void ClickServerSelectButton(int32_t index);
  void MyRegion(std::string Region);
  void PointerEnterSound();
  void StartFullInfoUI();
  void OnOpenGame();
  void OnFriendGame();
  void AcceptInvite();
  void AnotherInvite();
  void LobbyHeadUISet() {}
  void LevelClear() {}
  void ReciveInvite() {}

  // The session manager's calls.
  void Call_JoinedFunc();
  void Call_ConnectedFunc();
  void SetPlayerProp();
  void Net_LoadScene();
  void ReturnMultiRoom();
  // Remote calls.
  void Check_Nickname(std::string Name, bool isMasterPlayer);
  void onNet_LoadScene();

 private:
  void Click();
  void Fire(const std::string& trigger);
  void UnlockClearedStages();
  void EmptyCode();
  void Connect();
  void ShowPicture(const engine::Handle<engine::Image>& picture);
  engine::Routine DelayOpenSettingUI();
  engine::Routine DelayCloseSettingUI();
  engine::Routine DelayLoadScene(int32_t level);
  engine::Routine CorConnecting();
  engine::Routine DelayStart();
  engine::Routine CorAnotherInvite();
  engine::Routine CorFullInfo();
};

}  // namespace game

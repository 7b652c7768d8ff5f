#pragma once
// The app-wide state: one instance for the whole run, kept across scene loads, reached through
// `instance()`. It also answers the headset's back button by menu depth and opens the lobby's
// recenter gate, and it can fetch the player's account name and picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

class GameDataCtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)
  ENGINE_FIELDS(engine::Component)

 public:
  enum class UI_State : int32_t {
    Depth0 = 0,  // the lobby's start menu
    Depth1 = 1,  // game-mode choice or the settings panel
    Depth2 = 2,  // stage choice or the multiplayer panel
    Depth3 = 3,  // a match is being loaded or played
  };
  static engine::Handle<GameDataCtrl>& instance() { return RegisteredInstance<GameDataCtrl>(); }

  int32_t saveRacketNum = 0;
  int32_t level = 0;
  std::string userInfo;
  std::string userImage;
  std::string userName;
  std::shared_ptr<engine::Sprite> mySprite;
  std::vector<uint8_t> avatarBytes;
  float count = 2.0f;
  std::string name_P1;
  std::string name_P2;
  std::shared_ptr<engine::Sprite> sprite_default_P1;
  std::shared_ptr<engine::Sprite> sprite_default_P2;
  std::shared_ptr<engine::Sprite> Sprite_P1;
  std::shared_ptr<engine::Sprite> Sprite_P2;
  bool isReceipt_P1 = false;
  bool isReceipt_P2 = false;
  engine::Handle<engine::GameObject> ResetUI;
  bool isResetUI = false;
  bool acceptInvite = false;
  bool isMaster = false;
  UI_State ui_State = UI_State::Depth0;
  std::string _invitationRoom;

  void SetLevel(int32_t m_level) { level = m_level; }
  int32_t GetLevel() const { return level; }
  void SaveRacket(int32_t num) { saveRacketNum = num; }
  int32_t GetRacketNum() const { return saveRacketNum; }

  void Coroutine_MyScoreUpdate();
  engine::Routine Coroutine_MyScoreUpdate_C();
  engine::Routine GetTexture(std::string str);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool BackKeyWentDown();
  void OnBackButton();
  void BackFromDepth1();
  void BackFromDepth2();
  void OnRecenter();
  bool TakeUserRecord();
};

}  // namespace game

/*
 * Keeps the player's account data and turns the back key into a menu action. Awake claims the
 * single slot and subscribes to recentring, Start clears the match flags and shows the recenter
 * prompt, and Update polls the key. The action depends on ui_State, which the lobby code writes as
 * panels open and close, so a wrong depth sends the key to the wrong place. The account part is a
 * chain of coroutines: a polling loop fills userInfo, the parser takes name and picture address
 * from it, and GetTexture produces mySprite and avatarBytes.
 */
#include "game/frontend/GameDataCtrl.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/AccountService.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadsetRig.h"
#include "game/frontend/FirstRegistered.h"
#include "game/frontend/LoadingSceneManager.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/frontend/PngEncoding.h"
#include "game/frontend/SettingUICtrl.h"
#include "game/frontend/TextureDownloader.h"
#include "game/frontend/YieldInstructionCache.h"

namespace game {

// Built on the first call and reused after that. ui_State and avatarBytes are not listed, so they
// can't be reached through this table.
const engine::FieldTable& GameDataCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("saveRacketNum", &GameDataCtrl::saveRacketNum)
                                              .Add("level", &GameDataCtrl::level)
                                              .Add("userInfo", &GameDataCtrl::userInfo)
                                              .Add("userImage", &GameDataCtrl::userImage)
                                              .Add("userName", &GameDataCtrl::userName)
                                              .Add("mySprite", &GameDataCtrl::mySprite)
                                              .Add("count", &GameDataCtrl::count)
                                              .Add("name_P1", &GameDataCtrl::name_P1)
                                              .Add("name_P2", &GameDataCtrl::name_P2)
                                              .Add("sprite_default_P1", &GameDataCtrl::sprite_default_P1)
                                              .Add("sprite_default_P2", &GameDataCtrl::sprite_default_P2)
                                              .Add("Sprite_P1", &GameDataCtrl::Sprite_P1)
                                              .Add("Sprite_P2", &GameDataCtrl::Sprite_P2)
                                              .Add("isReceipt_P1", &GameDataCtrl::isReceipt_P1)
                                              .Add("isReceipt_P2", &GameDataCtrl::isReceipt_P2)
                                              .Add("ResetUI", &GameDataCtrl::ResetUI)
                                              .Add("isResetUI", &GameDataCtrl::isResetUI)
                                              .Add("acceptInvite", &GameDataCtrl::acceptInvite)
                                              .Add("isMaster", &GameDataCtrl::isMaster)
                                              .Add("_invitationRoom", &GameDataCtrl::_invitationRoom);
  return table;
}

// The name "OnRecenter" is also the string that Awake gives the headset rig, so the two have to
// change together.
const engine::MethodTable& GameDataCtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("Coroutine_MyScoreUpdate", &GameDataCtrl::Coroutine_MyScoreUpdate)
                                               .Add("OnRecenter", &GameDataCtrl::OnRecenter);
  return table;
}

void GameDataCtrl::Awake() {
  // A duplicate leaves before the next two calls, so it is neither kept across scenes nor
  // subscribed to recentring.
  if (!RegisterFirst(instance(), *this)) return;
  world().DontDestroyOnLoad(gameObject());
  world().Service<engine::HeadsetRig>().OnRecenter(*this, "OnRecenter");
}

void GameDataCtrl::Start() {
  isReceipt_P1 = false;
  isReceipt_P2 = false;
  acceptInvite = false;
  isMaster = false;
  ui_State = UI_State::Depth0;
  // Lobby commands are ignored while isResetUI is false, so the prompt stays up until OnRecenter
  // sets the flag.
  if (ResetUI && !isResetUI) ResetUI->SetActive(true);
}

void GameDataCtrl::Update() {
  if (BackKeyWentDown()) OnBackButton();
}

// ---- back button --------------------------------------------------------------------------

bool GameDataCtrl::BackKeyWentDown() {
  // The headset's back key arrives as Escape. A desktop without the headset's stand-in has none.
  if (!world().Service<engine::Device>().hasHeadsetBackKey()) return false;
  return world().Service<engine::Input>().GetKeyDown(engine::KeyCode::Escape);
}

// The depth is not changed here for a running match: the lobby's own Start puts it back to Depth0
// once that scene is up. At the other depths the command sent to the lobby sets the new value.
void GameDataCtrl::OnBackButton() {
  switch (ui_State) {
    case UI_State::Depth0:
      world().Quit();
      break;
    case UI_State::Depth1:
      BackFromDepth1();
      break;
    case UI_State::Depth2:
      BackFromDepth2();
      break;
    case UI_State::Depth3:
      LoadingSceneManager::LoadScene("Lobby");
      break;
  }
}

// Depth1 stands for two panels, so the settings panel's isOpen decides which of them the key
// closes.
void GameDataCtrl::BackFromDepth1() {
  SettingUICtrl* settings = SettingUICtrl::instance().get();
  // Closing without applying sends the lobby back to its start menu itself.
  if (settings && settings->isOpen)
    settings->CloseUI(false);
  else
    LobbyMainUIManager::GetInstance().ClickAnimButton("ReturnStart");
}

// Both commands bring the depth to Depth1, but "ReturnMulti" also leaves the network room, so
// isMulti must match the panel on show.
void GameDataCtrl::BackFromDepth2() {
  LobbyMainUIManager& lobby = LobbyMainUIManager::GetInstance();
  lobby.ClickAnimButton(lobby.isMulti ? "ReturnMulti" : "ReturnSingle");
}

// ---- recenter gate ------------------------------------------------------------------------

void GameDataCtrl::OnRecenter() {
  // Only the lobby's prompt asks for it; a recentring elsewhere just turns the view.
  if (world().scenes().GetActiveScene().name() != "Lobby" || !ResetUI) return;
  ResetUI->SetActive(false);
  isResetUI = true;
}

// ---- account name and picture -------------------------------------------------------------

void GameDataCtrl::Coroutine_MyScoreUpdate() {
  StartCoroutine("Coroutine_MyScoreUpdate_C", Coroutine_MyScoreUpdate_C());
}

// Polls until a usable record is stored or the budget in count runs out. The text is read right
// after the request is sent, so an answer is normally picked up one or more rounds later.
engine::Routine GameDataCtrl::Coroutine_MyScoreUpdate_C() {
  co_await YieldInstructionCache::WaitForSeconds(0.5f);
  auto& account = world().Service<engine::AccountService>();
  while (true) {
    // The platform answers later; what is stored now is the answer to an earlier request, if any.
    account.RequestUserRecord();
    userInfo = account.StoredRecordText();
    if (TakeUserRecord()) {
      // The download runs as its own coroutine, so this one can end as soon as the name is known.
      StartCoroutine("GetTexture", GetTexture(userImage));
      co_return;
    }
    // The budget is spent a frame's duration per try, so how many tries it buys depends on the frame rate.
    count -= time().deltaTime();
    // With count at 2.0 and frames of 1/60 second, about 120 tries fit, which with the half-second
    // waits is about a minute. When the budget is gone, userName becomes "0" and no picture is
    // requested.
    if (count <= 0) {
      userName = "0";
      co_return;
    }
    co_await YieldInstructionCache::WaitForSeconds(0.5f);
  }
}

namespace {
// A missing key and a value that is not a string both give an empty text, so a numeric ret_code of
// 0 does not pass for "0000".
std::string TextAt(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}
}  // namespace

// Returns false, leaving userName and userImage as they were, unless the record is an object whose
// ret_code is "0000". An accepted record without a data object still counts as an answer and
// empties both.
bool GameDataCtrl::TakeUserRecord() {
  if (userInfo.empty()) return false;
  // With exceptions turned off, malformed text gives a discarded value, which the is_object test
  // below rejects.
  const nlohmann::json record = nlohmann::json::parse(userInfo, nullptr, false);
  if (!record.is_object() || TextAt(record, "ret_code") != "0000") return false;
  auto data = record.find("data");
  const nlohmann::json fields = data != record.end() && data->is_object() ? *data : nlohmann::json::object();
  userName = TextAt(fields, "username");
  userImage = TextAt(fields, "avatar");
  // Keeps the part before the first '@': "archer7@abc" becomes "archer7". Without an '@', find
  // returns npos and substr keeps the whole name.
  userName = userName.substr(0, userName.find('@'));
  return true;
}

// The address is taken by value so that it lives in the coroutine's frame across the wait. On an
// error, mySprite and avatarBytes keep what they had.
engine::Routine GameDataCtrl::GetTexture(std::string str) {
  std::shared_ptr<TextureRequest> request = TextureDownloader::Of(world()).GetTexture(str);
  co_await request;
  if (!request->error().empty()) {
    engine::Log::Error(request->error());
    co_return;
  }
  const std::shared_ptr<engine::Texture>& picture = request->texture();
  mySprite = engine::Sprite::Create(
      picture, engine::Rect{0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)},
      engine::Vector2{0.5f, 0.5f});
  avatarBytes = EncodeToPNG(*picture);
}

}  // namespace game

/*
 * Runs the lobby menu. Commands arrive as strings, and ClickAnimButton turns each into a menu
 * depth, network calls, a click sound and an animator trigger. The depth is kept in GameDataCtrl,
 * whose back-key handling sends commands back here, so both sides must agree on the names. For an
 * online match, Call_JoinedFunc announces the player's name to the room, Call_ConnectedFunc lets
 * the master start once the room is full, and onNet_LoadScene then moves each headset to the
 * range. Delayed steps are coroutines, which starting a match or leaving the room stops.
 */
#include "game/frontend/LobbyMainUIManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkSession.h"
#include "engine/platform/AccountService.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/OnlineGames.h"
#include "game/frontend/FadeManager.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LoadingSceneManager.h"
#include "game/frontend/PlayerName.h"
#include "game/frontend/SettingUICtrl.h"
#include "game/frontend/SoundManager_Lobby.h"
#include "game/persistence/DbData.h"
#include "game/persistence/SettingDataCtrl.h"
#include "game/persistence/UpdateCtrl.h"
#include "game/persistence/UserData.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServicesManager.h"
#include "game/services/LobbyRoomManager.h"
#include "game/services/MatchingTexts.h"
#include "game/services/NetworkRoomManager.h"

namespace game {

const engine::FieldTable& LobbyMainUIManager::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("anim", &LobbyMainUIManager::anim)
                                              .Add("ob_FriendPW", &LobbyMainUIManager::ob_FriendPW)
                                              .Add("ob_Pointers", &LobbyMainUIManager::ob_Pointers)
                                              .Add("ob_FullInfo", &LobbyMainUIManager::ob_FullInfo)
                                              .Add("text_Password", &LobbyMainUIManager::text_Password)
                                              .Add("text_PasswardTitle", &LobbyMainUIManager::text_PasswardTitle)
                                              .Add("text_Region", &LobbyMainUIManager::text_Region)
                                              .Add("text_Local", &LobbyMainUIManager::text_Local)
                                              .Add("text_Nickname", &LobbyMainUIManager::text_Nickname)
                                              .Add("text_Version", &LobbyMainUIManager::text_Version)
                                              .Add("isMulti", &LobbyMainUIManager::isMulti)
                                              .Add("button_Region", &LobbyMainUIManager::button_Region)
                                              .Add("button_Level", &LobbyMainUIManager::button_Level)
                                              .Add("image_My", &LobbyMainUIManager::image_My)
                                              .Add("image_You", &LobbyMainUIManager::image_You)
                                              .Add("isLevelClear", &LobbyMainUIManager::isLevelClear)
                                              .Add("text_Connect", &LobbyMainUIManager::text_Connect)
                                              .Add("HeadCamera", &LobbyMainUIManager::HeadCamera)
                                              .Add("pv", &LobbyMainUIManager::pv);
  return table;
}

namespace {

using Depth = GameDataCtrl::UI_State;
// Shared by the message hold in onNet_LoadScene and the load in DelayStart: the hold waits for
// this very scene, so the two must use the same name.
constexpr const char* kOnlineRange = "PlayGameMul";

// The panel's own animation needs this long before its contents can be filled or it can go.
constexpr float kSettingPanelDelay = 0.4f;
constexpr float kStageStartDelay = 1.5f;
constexpr float kMatchingDelay = 1.0f;
constexpr float kFullNoticeSeconds = 3.5f;
// Lies outside 0 to 9, so the erase key can share ClickNumButton with the digits.
constexpr int32_t kBackDigit = -1;

engine::NetworkSession& Session(engine::World& world) { return world.Service<engine::NetworkSession>(); }

// The base text and the length, in characters and not bytes, at which the dots start over. English
// has 18 characters and resets at 22, so it shows up to three dots; Korean has 8 and resets at 12,
// also three; Chinese has 4 and resets at 10, so up to five.
struct WaitingLine {
  const char* base;
  size_t resetAt;
};

// A language other than Chinese or English gets the Korean line.
WaitingLine WaitingLineOf(LocalizingManager::GameLanguageState language) {
  switch (language) {
    case LocalizingManager::GameLanguageState::chinese: return {"寻找球员", 10};
    case LocalizingManager::GameLanguageState::english: return {"Looking for Player", 22};
    default: return {"플레이어 찾는중", 12};
  }
}

LocalizingManager::GameLanguageState Language() { return LocalizingManager::GetInstance().gameLanguage; }

}  // namespace

// Column i captions text_Local[i]: the settings panel (0 to 35), the game-mode and mode panels (36
// to 41), the two record lines (42 to 49), the friend-code pad (50 to 52), the region page (53 to 68).
LocalizingManager::CaptionTable LobbyMainUIManager::Captions() {
  // The rows must keep one column order, because the column alone decides which text receives the
  // caption: column 37 is "Single" in English and has the same meaning in the other two rows. A
  // caption added to one row has to go into the same place in all three, and into text_Local.
  return {{
      {  // English
          "Main Menu", "Setting", "Control", "Control", "Control", "Control", "Hand Type", "Hand Type", "Left",
          "Right", "Haptic", "Haptic", "On", "Off", "Video", "Video", "Video", "Video", "Quality", "Quality",
          "High Quality", "Medium Quality", "Low Quality", "Audio", "Audio", "Audio", "Audio", "Volume", "Volume",
          "BGM", "Voice", "Effect", "Apply", "Apply", "Cancel", "Cancel", "Game Mode", "Single", "Multi(World)",
          "Multi(Friend)", "Singleplay", "Multiplay", "Rank", "Win", "Lose", "Rate", "Rank", "Win", "Lose", "Rate",
          "Multi(Friend)", "Back", "Enter", "Server", "USA.East", "USA.West", "Europe", "Asia", "Korea", "Japan",
          "Russia", "India", "Canada", "China", "Brazil", "Australia", "BestRegion", "Apply", "Cancel"},
      {  // Korean
          "메인 메뉴", "설정", "조작", "조작", "조작", "조작", "조작유형", "조작유형", "왼손", "오른손", "진동", "진동", "켜기", "끄기", "그래픽", "그래픽",
          "그래픽", "그래픽", "품질", "품질", "고사양", "중간사양", "저사양", "소리", "소리", "소리", "소리", "음량", "음량", "배경음", "목소리", "효과음",
          "적용", "적용", "취소", "취소", "게임 모드", "혼자 하기", "월드 대전", "친구 대전", "싱글 플레이", "멀티 플레이", "순위", "승리", "패배", "승률",
          "순위", "승리", "패배", "승률", "친구 대전", "지우기", "입력", "서버", "미국.동부", "미국.서부", "유럽", "아시아", "한국", "일본", "러시아",
          "인도", "캐나다", "중국", "브라질", "호주", "최적서버", "적용", "취소"},
      {  // Chinese
          "主菜单", "设置", "控制器", "控制器", "控制器", "控制器", "手抓握", "手抓握", "左手", "右手", "振动", "振动", "On", "Off", "图形质量",
          "图形质量", "图形质量", "图形质量", "决议", "决议", "高质量", "中等品质", "低品质", "声音", "声音", "声音", "声音", "体积", "体积", "背景音",
          "话音", "效果音", "适用", "适用", "取消", "取消", "游戏模式", "单人游戏", "网络游戏", "朋友大战", "单人游戏", "网络游戏", "排行", "胜利", "失败",
          "胜利概率", "排行", "胜利", "失败", "胜利概率", "空间 制作", "删除", "制作", "服务器", "美国东部", "美国西部", "欧洲", "亚洲", "韩国", "日本",
          "俄罗斯", "印度", "加拿大", "中国", "巴西", "澳大利亚", "最佳服务器", "适用", "取消"},
  }};
}

// "Check_Nickname" and "onNet_LoadScene" are also the strings passed to pv->RPC, so renaming
// either means changing both places.
const engine::MethodTable& LobbyMainUIManager::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("ClickAnimButton", &LobbyMainUIManager::ClickAnimButton)
                                               .Add("ClickSingleStartButton", &LobbyMainUIManager::ClickSingleStartButton)
                                               .Add("ClickNumButton", &LobbyMainUIManager::ClickNumButton)
                                               .Add("ClickServerSelectButton", &LobbyMainUIManager::ClickServerSelectButton)
                                               .Add("MyRegion", &LobbyMainUIManager::MyRegion)
                                               .Add("PointerEnterSound", &LobbyMainUIManager::PointerEnterSound)
                                               .Add("StartFullInfoUI", &LobbyMainUIManager::StartFullInfoUI)
                                               .Add("OnOpenGame", &LobbyMainUIManager::OnOpenGame)
                                               .Add("OnFriendGame", &LobbyMainUIManager::OnFriendGame)
                                               .Add("AcceptInvite", &LobbyMainUIManager::AcceptInvite)
                                               .Add("AnotherInvite", &LobbyMainUIManager::AnotherInvite)
                                               .Add("LobbyHeadUISet", &LobbyMainUIManager::LobbyHeadUISet)
                                               .Add("LevelClear", &LobbyMainUIManager::LevelClear)
                                               .Add("ReciveInvite", &LobbyMainUIManager::ReciveInvite)
                                               .Add("SetPlayerProp", &LobbyMainUIManager::SetPlayerProp)
                                               .Add("Check_Nickname", &LobbyMainUIManager::Check_Nickname)
                                               .Add("onNet_LoadScene", &LobbyMainUIManager::onNet_LoadScene);
  return table;
}

// Puts the lobby into its opening state each time the scene starts, including after a match.
// Captions are filled first, then the settings are applied and the cleared stages unlocked.
void LobbyMainUIManager::Start() {
  anim = GetComponent<engine::Animator>();
  pv = GetComponent<engine::NetworkView>();
  list.clear();
  LocalizingManager::GetInstance().MatchingLocalizing(text_Local, str_Local);
  SettingDataCtrl::instance().SetSettingApplication();
  UnlockClearedStages();
  isMulti = false;
  // After a match the depth is still Depth3, at which the back key would load the lobby again
  // instead of quitting.
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) data->ui_State = Depth::Depth0;
  AdsManager::GetInstance().AdsShow();
  if (text_Version) text_Version->setText("Ver " + world().Service<engine::Device>().applicationVersion());
}

// Stage s + 1 opens once stage s is cleared; stage 0 and the stages still locked keep the state the
// scene gives them.
void LobbyMainUIManager::UnlockClearedStages() {
  UserData data = UserData::LoadUserData(world());
  // Stages 0 to 3 can unlock buttons 1 to 4: with stage 2 cleared, button 3 opens. A button
  // missing from the list or left unassigned is skipped.
  for (int32_t s = 0; s <= 3; ++s) {
    if (!data.GetClearStage(s)) continue;
    auto index = static_cast<size_t>(s + 1);
    if (index >= button_Level.size() || !button_Level[index]) continue;
    engine::Button& button = *button_Level[index];
    button.gameObject().setTag("Button");
    button.SetEnabled(true);
    button.setInteractable(true);
    // The lock picture is found by its child name "Image"; a button without such a child is still
    // unlocked.
    if (engine::Transform* lock = button.transform().Find("Image")) lock->gameObject().SetActive(false);
  }
}

// ---- the menu commands ----------------------------------------------------------------------------

void LobbyMainUIManager::Click() { SoundManager_Lobby::GetInstance().ButtonClick(); }

// Without an animator this does nothing, so a command still changes its state and only the
// movement is missing.
void LobbyMainUIManager::Fire(const std::string& trigger) {
  if (anim) anim->SetTrigger(trigger);
}

void LobbyMainUIManager::Connect() { NetworkRoomManager::GetInstance().ConnectServer(""); }

// Boxes and list are emptied together because the list's size tells ClickNumButton which box to
// write next.
void LobbyMainUIManager::EmptyCode() {
  for (auto& box : text_Password)
    if (box) box->setText("");
  list.clear();
}

// Ignores every command until the view has been recentred or while GameDataCtrl is missing. A
// branch that breaks out to the end shares the closing click and trigger, where the trigger is the
// command's own name unless the branch replaced it. A branch that returns early has dealt with
// sound and animation itself, or needs none. A name without a branch here still clicks and is
// fired as a trigger.
void LobbyMainUIManager::ClickAnimButton(std::string str) {
  GameDataCtrl* data = GameDataCtrl::instance().get();
  if (!data || !data->isResetUI) return;
  NetworkRoomManager& session = NetworkRoomManager::GetInstance();
  std::string trigger = str;
  if (str == "GameModeSelect") {
    data->ui_State = Depth::Depth1;
  } else if (str == "ReturnStart") {
    data->ui_State = Depth::Depth0;
  } else if (str == "ClassSelect") {
    isMulti = false;
    data->ui_State = Depth::Depth2;
  } else if (str == "ReturnSingle") {
    data->ui_State = Depth::Depth1;
  } else if (str == "MultiOpen" || str == "MultiFriend") {
    // These commands borrow the "MultiSelect" animation but not that command's work: they neither
    // set the room type nor connect.
    trigger = "MultiSelect";
  } else if (str == "MultiSelect") {
    session.roomType = RoomType::WORLD;
    Connect();
  } else if (str == "FriendMultiSelect") {
    if (auto& update = UpdateCtrl::instance()) update->CheckVersion();
    // The boxes are joined in order, so with roomName empty beforehand, boxes 4, 0 and 7 give
    // "407". If nothing was typed, the command ends with the click alone, before the room type or
    // the connection is touched.
    for (auto& box : text_Password)
      if (box) session.roomName += box->text();
    if (session.roomName.empty()) {
      Click();
      return;
    }
    session.roomType = RoomType::FRIEND;
    Connect();
    // The pad can be cleared now because the code is already held in roomName.
    EmptyCode();
    if (ob_FriendPW) ob_FriendPW->SetActive(true);
  } else if (str == "ReturnFriendMulti") {
    session.roomName.clear();
    EmptyCode();
  } else if (str == "ReturnMulti") {
    data->ui_State = Depth::Depth1;
    ReturnMultiRoom();
  } else if (str == "ServerOpen") {
    // Read before disconnecting, so region_Current keeps the region that was in use when the page
    // opened.
    session.region_Current = Session(world()).cloudRegion();
    session.DisconnectServer();
  } else if (str == "ServerClose") {
    Connect();
  } else if (str == "ServerApply") {
    // Applying plays the same animation as closing. The early return keeps "ServerApply" itself
    // from being fired as a trigger.
    Fire("ServerClose");
    Click();
    Connect();
    return;
  } else if (str == "SettingOpen") {
    data->ui_State = Depth::Depth1;
    // The coroutine fires the trigger itself, so this branch returns before the shared Fire, which
    // would set it a second time.
    StartCoroutine(DelayOpenSettingUI());
    Click();
    return;
  } else if (str == "SettingCancel") {
    data->ui_State = Depth::Depth0;
    // Closing fires "SettingClose", not the command's name, and only after the delay, so the
    // shared Fire must not run here either.
    StartCoroutine(DelayCloseSettingUI());
    Click();
    return;
  } else if (str == "GameExit") {
    LobbyRoomManager& room = LobbyRoomManager::GetInstance();
    if (!room.isExitUI) room.isExitUI = true;
    world().Quit();
    Click();
    return;
  } else if (str == "Login") {
    engine::AccountService& account = world().Service<engine::AccountService>();
    // The old record is dropped before the login, so the polling in GameDataCtrl does not take the
    // previous account's answer for the new one.
    account.ClearStoredRecord();
    account.Login();
    return;
  }
  Click();
  Fire(trigger);
}

// The animation goes first and the contents follow 0.4 seconds later. The panel is looked up after
// the wait, so the instance used is the one that exists by then.
engine::Routine LobbyMainUIManager::DelayOpenSettingUI() {
  Fire("SettingOpen");
  co_await engine::Wait(kSettingPanelDelay);
  if (auto& panel = SettingUICtrl::instance()) panel->OpenUI();
}

// The reverse order of opening: the wait comes first, and the panel moves away afterwards.
engine::Routine LobbyMainUIManager::DelayCloseSettingUI() {
  co_await engine::Wait(kSettingPanelDelay);
  Fire("SettingClose");
}

// ---- single play, the pad, the region page ----------------------------------------------------------

void LobbyMainUIManager::ClickSingleStartButton(int32_t level) {
  Click();
  StartCoroutine(DelayLoadScene(level));
}

// The level is stored at once, so GameDataCtrl holds it well before the stage scene loads. The
// depth becomes Depth3 only after the 1.5 second wait, so during the fade the back key still acts
// on the stage choice. GameDataCtrl is fetched again after the wait because its handle may have
// changed meanwhile.
engine::Routine LobbyMainUIManager::DelayLoadScene(int32_t level) {
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) data->SetLevel(level);
  FadeManager::StartFadeOut(1);
  co_await engine::Wait(kStageStartDelay);
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) data->ui_State = Depth::Depth3;
  world().Service<engine::Analytics>().LogEvent("Archery", "GameStart", "Single", 1);
  LoadingSceneManager::LoadScene("PlayGame");
}

// The list's size is the number of digits typed, so the last filled box is at size - 1. With 4 and
// 0 entered, pressing 7 makes the size 3 and writes box 2. A digit on a full pad, or erase on an
// empty one, changes nothing but still clicks.
void LobbyMainUIManager::ClickNumButton(int32_t num) {
  if (num >= 0 && num <= 9) {
    if (list.size() < kCodeDigits) {
      list.push_back(num);
      if (auto& box = text_Password[list.size() - 1]) box->setText(std::to_string(num));
    }
  } else if (num == kBackDigit && !list.empty()) {
    // The box is cleared before the pop, since the index depends on the size that still includes
    // this digit.
    if (auto& box = text_Password[list.size() - 1]) box->setText("");
    list.pop_back();
  }
  Click();
}

void LobbyMainUIManager::ClickServerSelectButton(int32_t index) {
  NetworkRoomManager& session = NetworkRoomManager::GetInstance();
  // The best-region choice lowers isRegion and puts the region buttons back to their unselected
  // colours, as no single region is chosen then.
  if (index == kBestRegionButton) {
    session.isRegion = false;
    MyRegion("");
  } else {
    session.isRegion = true;
  }
  Click();
}

void LobbyMainUIManager::MyRegion(std::string) {
  engine::ColorBlock unselected;
  unselected.normalColor = {0.333f, 0.333f, 0.333f, 1};
  unselected.highlightedColor = {1, 1, 1, 1};
  unselected.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  for (auto& button : button_Region)
    if (button) button->setColors(unselected);
}

void LobbyMainUIManager::PointerEnterSound() { SoundManager_Lobby::GetInstance().ButtonFocus(); }

void LobbyMainUIManager::StartFullInfoUI() { StartCoroutine(CorFullInfo()); }

engine::Routine LobbyMainUIManager::CorFullInfo() {
  if (ob_FullInfo) ob_FullInfo->SetActive(true);
  co_await engine::Wait(kFullNoticeSeconds);
  // Tested again because the object may have gone during the wait.
  if (ob_FullInfo) ob_FullInfo->SetActive(false);
}

// ---- online play -----------------------------------------------------------------------------------

// Online play goes by the online-games name, so it needs the sign-in first.
void LobbyMainUIManager::OnOpenGame() {
  GameServicesManager& games = GameServicesManager::GetInstance();
  // A press without a sign-in only starts the sign-in. The depth, isMulti and the connection stay
  // as they are until a later call finds the player signed in.
  if (!games.isSignedIn()) {
    games.OnLogin();
    return;
  }
  // Set together with Depth2, because at that depth the back key reads isMulti to choose between
  // leaving the multiplayer panel and leaving the stage choice.
  isMulti = true;
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) data->ui_State = Depth::Depth2;
  NetworkRoomManager::GetInstance().Connect();
  ClickAnimButton("MultiOpen");
}

void LobbyMainUIManager::OnFriendGame() { ClickAnimButton("MultiOpen"); }

void LobbyMainUIManager::AcceptInvite() { ClickAnimButton("MultiOpen"); }

void LobbyMainUIManager::AnotherInvite() { StartCoroutine(CorAnotherInvite()); }

// Joins about three seconds after the call: one before the panel opens and two more before the
// join. The room name is read only at the end, so an invitation that replaces it during the waits
// is the one joined. It is cleared afterwards so it can't be joined twice.
engine::Routine LobbyMainUIManager::CorAnotherInvite() {
  co_await engine::Wait(1.0f);
  ClickAnimButton("MultiOpen");
  co_await engine::Wait(2.0f);
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) {
    Session(world()).JoinRoom(data->_invitationRoom);
    data->_invitationRoom.clear();
  }
}

void LobbyMainUIManager::ShowPicture(const engine::Handle<engine::Image>& picture) {
  if (picture) picture->SetEnabled(true);
}

// The player count on joining decides the role. At 1 this player came first, takes name slot 0 and
// waits for an opponent; at 2 the opponent was already there and this player takes slot 1. Without
// a room the count is 0, and only the player properties are sent.
void LobbyMainUIManager::Call_JoinedFunc() {
  engine::NetworkSession& session = Session(world());
  const engine::NetworkRoom* room = session.currentRoom();
  int players = room ? room->playerCount() : 0;
  std::string name = engine::OnlineGames::Of(world()).displayName();
  if (players == 1) {
    // Two seats let Call_ConnectedFunc see the room as full, 2 of 2, when the opponent arrives.
    session.SetMaxPlayers(2);
    ShowPicture(image_My);
    StartCoroutine("CorConnecting", CorConnecting());
    // Buffered, so that an opponent who joins later still receives this name.
    if (pv) pv->RPC("Check_Nickname", engine::RpcTarget::AllBuffered, {name, true});
  } else if (players == 2) {
    ShowPicture(image_My);
    ShowPicture(image_You);
    if (pv) pv->RPC("Check_Nickname", engine::RpcTarget::AllBuffered, {name, false});
  }
  if ((players == 1 || players == 2) && GameDataCtrl::instance()) GameDataCtrl::instance()->isMaster = session.isMasterClient();
  SetPlayerProp();
}

void LobbyMainUIManager::Call_ConnectedFunc() {
  engine::NetworkSession& session = Session(world());
  const engine::NetworkRoom* room = session.currentRoom();
  int players = room ? room->playerCount() : 0, most = room ? room->maxPlayers() : 0;
  engine::Log::Infof("Connected: master {}, players {} of {}", session.isMasterClient(), players, most);
  ShowPicture(image_You);
  // Only the master sends the start, so the room gets it once. The room test matters because
  // without a room both counts are 0 and would compare as equal.
  if (session.isMasterClient() && room && players == most) Net_LoadScene();
}

void LobbyMainUIManager::SetPlayerProp() { NetworkRoomManager::GetInstance().SetPlayerProp(); }

// The message goes to all players, the sender included, so master and opponent take the same path
// through onNet_LoadScene.
void LobbyMainUIManager::Net_LoadScene() {
  if (pv) pv->RPC("onNet_LoadScene", engine::RpcTarget::All);
}

// Runs on each headset for each announced name. The flag marks the player who joined first, and it
// selects the caption slot as well as the side whose data is downloaded.
void LobbyMainUIManager::Check_Nickname(std::string Name, bool isMasterPlayer) {
  ReceivePlayerName(Name, isMasterPlayer, text_Nickname[isMasterPlayer ? 0 : 1]);
  DbData::GetInstance().Call_DownloadData(Name, isMasterPlayer);
}

// The other headset may reach the range before this one and start the match there; what it says
// from now on is for the range.
void LobbyMainUIManager::onNet_LoadScene() {
  Session(world()).HoldIncomingUntil(kOnlineRange);
  // Ends the endless CorConnecting, which would otherwise keep writing over the matching text. It
  // has to come before DelayStart is started, or it would stop that as well.
  StopAllCoroutines();
  StartCoroutine("DelayStart", DelayStart());
}

// Shows the matching text for one second and then enters the range. The depth changes just before
// the load, so from then on the back key returns to the lobby instead of leaving a panel.
engine::Routine LobbyMainUIManager::DelayStart() {
  if (text_Connect) text_Connect->setText(MatchingTexts::Matching(Language()));
  co_await engine::Wait(kMatchingDelay);
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) data->ui_State = Depth::Depth3;
  engine::NetworkSession& session = Session(world());
  // Nobody else may find the room once the match is on.
  if (session.isMasterClient()) session.SetRoomVisible(false);
  world().Service<engine::Analytics>().LogEvent("Archery", "GameStart", "Multi", 1);
  // Loaded directly, without the "Loading" scene and its progress bar.
  world().scenes().LoadScene(kOnlineRange);
}

// Never finishes by itself: onNet_LoadScene or ReturnMultiRoom ends it by stopping all coroutines.
engine::Routine LobbyMainUIManager::CorConnecting() {
  WaitingLine line = WaitingLineOf(Language());
  std::string shown = line.base;
  if (text_Connect) text_Connect->setText(shown);
  for (;;) {
    // Twenty times the latest frame's duration, so at 60 frames a second a dot is added about
    // every third of a second. Unscaled time keeps a changed time scale out of the calculation.
    co_await engine::Wait(20 * time().unscaledDeltaTime());
    shown += ".";
    // Tested after the dot is added, so a line of the reset length is never shown: the 22nd
    // English character brings back the bare text.
    if (MatchingTexts::Characters(shown) >= line.resetAt) shown = line.base;
    if (text_Connect) text_Connect->setText(shown);
  }
}

// The coroutines are stopped first, so a waiting line, a pending match start or a delayed join
// can't act after the room is left. The captions, the opponent's data and the master flag are then
// reset, so the next room starts without traces of this one.
void LobbyMainUIManager::ReturnMultiRoom() {
  StopAllCoroutines();
  engine::NetworkSession& session = Session(world());
  // Leaving is asked for only while in a room, because the player may go back before one was
  // joined.
  if (session.inRoom()) session.LeaveRoom(true);
  NetworkRoomManager::GetInstance().ReturnMultiRoom();
  if (text_Nickname[0]) text_Nickname[0]->setText("Player1");
  if (text_Nickname[1]) text_Nickname[1]->setText("Player2");
  DbData::GetInstance().SetOtherRe();
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) data->isMaster = false;
}

}  // namespace game

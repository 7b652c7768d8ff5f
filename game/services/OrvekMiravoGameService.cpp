/*
 * Runs a two-player match-up without the lobby menu: the first client in the room waits with a
 * growing status line, and the second one's arrival makes it send OnLoadScene, which moves the
 * clients into the range. isGuiEnd decides who writes the status label, OnGUI while it is false
 * and the waiting routine once it is true. isConnectComplete ends the waiting loop. SerialWLR
 * separately fills a player's record labels, with the rate rounded by Tenths and formatted by
 * RateText.
 */
#include "game/services/OrvekMiravoGameService.h"

#include <cctype>
#include <cstdint>
#include <optional>

#include "engine/core/Log.h"
#include "engine/net/NetworkSession.h"
#include "engine/platform/Device.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LocalizingManager.h"
#include "game/services/MatchingTexts.h"

namespace game {

namespace {

// Both the scene to load and the name up to which incoming messages are held; the two uses must
// agree.
constexpr const char* kOnlineRange = "PlayGameMul";

engine::NetworkSession& Session(engine::World& world) { return world.Service<engine::NetworkSession>(); }

constexpr float kMatchingDelay = 1.5f;
constexpr size_t kWaitingResetAt = 15;

// Tenths of the decimal text, rounded on the text itself (halves to even), or nothing when it is
// not a plain decimal number.
std::optional<int64_t> Tenths(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::string whole, fraction;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) whole += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) fraction += text[i++];
  }
  // Leftover characters, as in "50%" or "5e1", make the text invalid, and so does a text without
  // digits, such as "-" or ".". The limit of 15 whole digits keeps stoll and the multiplication by
  // ten within 64 bits.
  if (i != text.size() || (whole.empty() && fraction.empty()) || whole.size() > 15) return std::nullopt;
  int64_t tenths = (whole.empty() ? 0 : std::stoll(whole)) * 10 + (fraction.empty() ? 0 : fraction[0] - '0');
  std::string rest = fraction.size() > 1 ? fraction.substr(1) : "";
  bool aboveHalf = false, exactlyHalf = false;
  if (!rest.empty() && rest[0] >= '5') {
    // A non-zero digit after the 5 breaks the tie: "12.2501" gives 123 tenths, while "12.25" is an
    // exact half.
    bool tail = rest.find_first_not_of('0', 1) != std::string::npos;
    aboveHalf = rest[0] > '5' || tail;
    exactlyHalf = rest[0] == '5' && !tail;
  }
  // An exact half goes to the even neighbour: "12.25" stays at 122 and "12.35" goes from 123 to
  // 124. The sign is applied afterwards, so negative numbers round by the same rule.
  if (aboveHalf || (exactlyHalf && tenths % 2 == 1)) ++tenths;
  return negative ? -tenths : tenths;
}

}  // namespace

const engine::FieldTable& OrvekMiravoGameService::Fields() {
  static const engine::FieldTable table = engine::FieldTable(&SharedFields())
                                              .Add("text_Player1_WLR", &OrvekMiravoGameService::text_Player1_WLR)
                                              .Add("text_Player2_WLR", &OrvekMiravoGameService::text_Player2_WLR)
                                              .Add("image_My", &OrvekMiravoGameService::image_My)
                                              .Add("image_You", &OrvekMiravoGameService::image_You)
                                              .Add("isGuiEnd", &OrvekMiravoGameService::isGuiEnd);
  return table;
}

const engine::MethodTable& OrvekMiravoGameService::Methods() {
  static const engine::MethodTable table = engine::MethodTable(&SharedMethods())
                                               .Add("OnLoadScene", &OrvekMiravoGameService::OnLoadScene)
                                               .Add("SerialWLR", &OrvekMiravoGameService::SerialWLR);
  return table;
}

// Gives "66.7%" for "66.67" and "50%" for "50.04", as a zero tenth is left out. An empty result
// means that the rate could not be read.
std::string OrvekMiravoGameService::RateText(const std::string& rate) {
  std::optional<int64_t> tenths = Tenths(rate);
  if (!tenths) return {};
  // The sign is written separately because dividing -5 by 10 gives 0 and would lose it; "-0.5"
  // comes out as "-0.5%".
  int64_t magnitude = *tenths < 0 ? -*tenths : *tenths;
  std::string text = (*tenths < 0 ? "-" : "") + std::to_string(magnitude / 10);
  if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
  return text + "%";
}

// Until the waiting line owns the status label it shows where the client is connected.
void OrvekMiravoGameService::OnGUI() {
  if (isGuiEnd || !text_Connect) return;
  bool online = world().Service<engine::Device>().internetReachability() != engine::NetworkReachability::NotReachable;
  text_Connect->setText(online ? Session(world()).cloudRegion() : std::string(kNoInternet));
}

void OrvekMiravoGameService::Empty(std::array<engine::Handle<engine::Text>, 4>& line) {
  for (auto& label : line)
    if (label) label->setText("");
}

// Clears both players' records, whereas DisconnectServer clears the second player's and
// ReturnMultiRoom neither. All three reset isGuiEnd, which hands the status label back to OnGUI.
void OrvekMiravoGameService::Disconnect() {
  Empty(text_Player1_WLR);
  Empty(text_Player2_WLR);
  isGuiEnd = false;
  ResetLabelsAndRoutines();
}

void OrvekMiravoGameService::DisconnectServer() {
  Empty(text_Player2_WLR);
  isGuiEnd = false;
  RoomSession::DisconnectServer();
}

void OrvekMiravoGameService::ReturnMultiRoom() {
  isGuiEnd = false;
  RoomSession::ReturnMultiRoom();
}

// ---- the room, without the lobby ---------------------------------------------------------------

void OrvekMiravoGameService::OnJoinedRoom() {
  engine::NetworkSession& session = Session(world());
  // The count on joining tells the client its role: 1 means it waits as Player1, 2 means it is
  // Player2 and starts the move to the range.
  int players = PlayerCount();
  if (players == 1) {
    session.SetMaxPlayers(2);
    if (image_My) image_My->SetEnabled(true);
    StartCoroutine("CorConnecting", CorConnecting());
    if (pv) pv->RPC("Check_Nickname", engine::RpcTarget::AllBuffered, {std::string("Player1"), true});
  } else if (players == 2) {
    if (image_My) image_My->SetEnabled(true);
    if (image_You) image_You->SetEnabled(true);
    if (pv) {
      // The name goes out before OnLoadScene, whose handler holds back incoming messages until the
      // range is reached.
      pv->RPC("Check_Nickname", engine::RpcTarget::AllBuffered, {std::string("Player2"), false});
      pv->RPC("OnLoadScene", engine::RpcTarget::AllBuffered);
    }
  }
  if ((players == 1 || players == 2) && GameDataCtrl::instance()) GameDataCtrl::instance()->isMaster = session.isMasterClient();
  SetPlayerProp();
}

void OrvekMiravoGameService::OnPlayerEnteredRoom(const engine::NetworkPlayer&) {
  if (Session(world()).isMasterClient()) isConnectComplete = true;
}

engine::Routine OrvekMiravoGameService::CorConnecting() {
  // Without this OnGUI would keep writing the region over the waiting line.
  if (Session(world()).state() == engine::ClientState::Joined) isGuiEnd = true;
  std::string shown = kWaitingText;
  if (text_Connect) text_Connect->setText(shown);
  while (!isConnectComplete) {
    // The pause is twenty times the current frame's length, about 0.4 seconds at 50 frames a
    // second, and ignores the time scale.
    co_await engine::Wait(20 * time().unscaledDeltaTime());
    // The other player may have arrived during the pause; then no further dot is written.
    if (isConnectComplete) break;
    shown += ".";
    // A line that reaches 15 characters is never shown but starts again: a 12-character text gets
    // at most two dots.
    if (MatchingTexts::Characters(shown) >= kWaitingResetAt) shown = kWaitingText;
    if (text_Connect) text_Connect->setText(shown);
  }
}

// What the other headset says from now on is for the range, which it may reach first.
void OrvekMiravoGameService::OnLoadScene() {
  Session(world()).HoldIncomingUntil(kOnlineRange);
  // Ends the waiting routine, which could otherwise write over the matching line. It has to
  // precede the start of CorLoadScene, or it would stop that one too.
  StopAllCoroutines();
  StartCoroutine("CorLoadScene", CorLoadScene());
}

engine::Routine OrvekMiravoGameService::CorLoadScene() {
  if (text_Connect) text_Connect->setText(MatchingTexts::Matching(LocalizingManager::GetInstance().gameLanguage));
  // The matching line stays up for this delay before the scene changes.
  co_await engine::Wait(kMatchingDelay);
  world().scenes().LoadScene(kOnlineRange);
}

void OrvekMiravoGameService::SerialWLR(std::string Rank, std::string WinScore, std::string LoseScore, std::string Rate,
                                       bool isMaster) {
  // The flag picks whose line is filled, and the slots run rank, wins, losses, rate.
  auto& line = isMaster ? text_Player1_WLR : text_Player2_WLR;
  if (line[0]) line[0]->setText(Rank);
  if (line[1]) line[1]->setText(WinScore);
  if (line[2]) line[2]->setText(LoseScore);
  std::string rate = RateText(Rate);
  // By now the first three labels are already updated, so an unreadable rate costs only its own
  // label.
  if (rate.empty()) {
    engine::Log::Warningf("SerialWLR: the rate \"{}\" is not a number; the rate label keeps its text", Rate);
    return;
  }
  if (line[3]) line[3]->setText(rate);
}

}  // namespace game

/*
 * Builds and converts messages whose payload is JSON inside JSON: the invitation is encoded first,
 * and its text becomes the string in "data". Reading a message leaves that text undecoded and
 * unchecked.
 */
#include "game/services/portal/ChatMessage.h"

#include "game/services/portal/JsonHelper.h"
#include "game/services/portal/JsonObjectReader.h"

namespace game::OrvekMiravoGame {

ChatMessage ChatMessage::CreateInviteChatMessage(std::string userId, std::string roomName, std::string applicationId) {
  Invite invite(std::move(userId), std::move(roomName), std::move(applicationId));
  // For "u1", "r1" and "a1" the data is {"applicationId":"a1","roomName":"r1","userId":"u1"}, as
  // nlohmann's default object sorts its keys.
  return ChatMessage(COMMAND_INVITE_USER, JsonHelper::Encode(invite));
}

ChatMessage ChatMessage::ReadJson(const JsonObjectReader& in) { return ChatMessage(in.Int("cmd"), in.Text("data")); }

void ChatMessage::WriteJson(nlohmann::json& out) const {
  out["cmd"] = cmd;
  out["data"] = data;
}

ChatMessage::Invite ChatMessage::Invite::ReadJson(const JsonObjectReader& in) {
  return Invite(in.Text("userId"), in.Text("roomName"), in.Text("applicationId"));
}

void ChatMessage::Invite::WriteJson(nlohmann::json& out) const {
  out["userId"] = userId;
  out["roomName"] = roomName;
  out["applicationId"] = applicationId;
}

}  // namespace game::OrvekMiravoGame

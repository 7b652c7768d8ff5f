#pragma once
// A message between portal users: JSON {"cmd", "data"}, where "data" is the JSON text of the
// command's own record. The one command is an invitation into a room; the portal layer defines it
// and nothing sends or receives it yet.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace game::OrvekMiravoGame {

class JsonObjectReader;

class ChatMessage {
 public:
  static constexpr int32_t COMMAND_INVITE_USER = 1;

  // An invitation: JSON {"userId", "roomName", "applicationId"}.
  class Invite {
   public:
    Invite() = default;
    Invite(std::string user, std::string room, std::string application)
        : userId(std::move(user)), roomName(std::move(room)), applicationId(std::move(application)) {}

    const std::string& UserId() const { return userId; }
    const std::string& RoomName() const { return roomName; }
    const std::string& ApplicationId() const { return applicationId; }

    static Invite ReadJson(const JsonObjectReader& in);
    void WriteJson(nlohmann::json& out) const;

   private:
    std::string userId;
    std::string roomName;
    std::string applicationId;
  };

  ChatMessage() = default;
  ChatMessage(int32_t command, std::string text) : cmd(command), data(std::move(text)) {}

  // A message with command 1 whose data is the invitation's JSON text.
  static ChatMessage CreateInviteChatMessage(std::string userId, std::string roomName, std::string applicationId);

  int32_t Command() const { return cmd; }
  const std::string& Data() const { return data; }

  static ChatMessage ReadJson(const JsonObjectReader& in);
  void WriteJson(nlohmann::json& out) const;

 private:
  int32_t cmd = 0;
  std::string data;
};

}  // namespace game::OrvekMiravoGame

#pragma once
// A user's status as the portal passes it on: the application the user is in. JSON {"appId"}.
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace game::OrvekMiravoGame {

class JsonObjectReader;

class UserStatusMessage {
 public:
  UserStatusMessage() = default;
  explicit UserStatusMessage(std::string applicationId) : appId(std::move(applicationId)) {}

  static UserStatusMessage CreateUserStatusMessage(std::string applicationId) {
    return UserStatusMessage(std::move(applicationId));
  }

  const std::string& ApplicationId() const { return appId; }

  static UserStatusMessage ReadJson(const JsonObjectReader& in);
  void WriteJson(nlohmann::json& out) const;

 private:
  std::string appId;
};

}  // namespace game::OrvekMiravoGame

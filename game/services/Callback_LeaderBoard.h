#pragma once
// Receives the headset account SDK's sign-in messages for the web leaderboard. The SDK calls these
// by name on this component's scene object, each with one text; what they carry is kept in the
// SDK's shared user record, and a finished login lets the leaderboard submit under the account.
#include <string>

#include "engine/core/Component.h"

namespace game {

class Callback_LeaderBoard : public engine::Component {
  ENGINE_METHODS()
 public:
  static constexpr const char* IS_SUCCESS = "isSuccess";
  static constexpr const char* MSG = "msg";
  static constexpr const char* CODE = "code";

  void LoginCallback(const std::string& LoginInfo);
  void UserInfoCallback(const std::string& userInfo);
  void ActivityForResultCallback(const std::string& activity);
};

}  // namespace game

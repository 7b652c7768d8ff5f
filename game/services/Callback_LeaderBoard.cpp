/*
 * Takes three sign-in messages, registered by name, and passes them to the account service. The
 * login message is parsed as JSON and copied key by key into the shared user record, after which
 * the leaderboard is told; the other two are handed over as raw text.
 */
#include "game/services/Callback_LeaderBoard.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/AccountService.h"
#include "game/persistence/LeaderBoardCtrl.h"

namespace game {

namespace {

// A key's value as text: a text as it stands, anything else as JSON writes it; nothing for an
// absent or null key.
std::optional<std::string> TextOf(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

const engine::MethodTable& Callback_LeaderBoard::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable()
          .Add("LoginCallback", &Callback_LeaderBoard::LoginCallback)
          .Add("UserInfoCallback", &Callback_LeaderBoard::UserInfoCallback)
          .Add("ActivityForResultCallback", &Callback_LeaderBoard::ActivityForResultCallback);
  return table;
}

void Callback_LeaderBoard::LoginCallback(const std::string& LoginInfo) {
  // The last argument turns exceptions off: malformed text gives a discarded value, which is no
  // object and so ends in the branch below.
  const nlohmann::json info = nlohmann::json::parse(LoginInfo, nullptr, false);
  if (!info.is_object()) {
    engine::Log::Errorf("LoginCallback: the login message ({} bytes) is not a JSON object; it is ignored",
                        LoginInfo.size());
    return;
  }
  engine::AccountService::UserRecord& user = world().Service<engine::AccountService>().userRecord();
  // An absent or null key leaves the record's earlier value in place. A JSON true is stored as the
  // text "true".
  if (auto success = TextOf(info, IS_SUCCESS)) user.isSuccess = *success;
  if (auto msg = TextOf(info, MSG)) user.msg = *msg;
  // Comes after both copies, so the leaderboard finds the new values in the record. It is called
  // whatever isSuccess says.
  if (auto& board = LeaderBoardCtrl::instance()) board->LoginUpdate();
}

void Callback_LeaderBoard::UserInfoCallback(const std::string& userInfo) {
  world().Service<engine::AccountService>().userRecord().userInfo = userInfo;
}

void Callback_LeaderBoard::ActivityForResultCallback(const std::string& activity) {
  world().Service<engine::AccountService>().AuthCallback(activity);
}

}  // namespace game

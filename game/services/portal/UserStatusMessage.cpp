/*
 * Converts a status message to and from JSON; a missing "appId" reads as an empty text, not as a
 * fault.
 */
#include "game/services/portal/UserStatusMessage.h"

#include "game/services/portal/JsonObjectReader.h"

namespace game::OrvekMiravoGame {

UserStatusMessage UserStatusMessage::ReadJson(const JsonObjectReader& in) {
  return UserStatusMessage(in.Text("appId"));
}

void UserStatusMessage::WriteJson(nlohmann::json& out) const { out["appId"] = appId; }

}  // namespace game::OrvekMiravoGame

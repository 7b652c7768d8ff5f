/*
 * Hands the whole sign-in record to User's own reader and writer; a missing or null "user" reads
 * as a default User.
 */
#include "game/services/portal/Authentication.h"

#include "game/services/portal/JsonObjectReader.h"

namespace game::OrvekMiravoGame {

Authentication Authentication::ReadJson(const JsonObjectReader& in) {
  Authentication a;
  a.user = in.Record<game::OrvekMiravoGame::User>("user");
  return a;
}

void Authentication::WriteJson(nlohmann::json& out) const { user.WriteJson(out["user"]); }

}  // namespace game::OrvekMiravoGame

/*
 * Converts a user to and from JSON and to a short text. WriteJson leaves out the status, so a user
 * read back has status 0 and may no longer equal the original.
 */
#include "game/services/portal/User.h"

#include "game/services/portal/JsonObjectReader.h"

namespace game::OrvekMiravoGame {

std::string User::ToString() const { return "User [uid:" + uid + ", nickname:" + nickname + "]"; }

User User::ReadJson(const JsonObjectReader& in) {
  User u;
  u.uid = in.Text("uid");
  u.nickname = in.Text("nickname");
  u.profileUrl = in.Text("profileUrl");
  return u;
}

void User::WriteJson(nlohmann::json& out) const {
  out["uid"] = uid;
  out["nickname"] = nickname;
  out["profileUrl"] = profileUrl;
}

}  // namespace game::OrvekMiravoGame

#pragma once
// A portal user: JSON {"uid", "nickname", "profileUrl"}. The status is the game's own and never
// comes from JSON.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace game::OrvekMiravoGame {

class JsonObjectReader;

class User {
 public:
  User() = default;
  User(std::string userId, std::string nickName) : uid(std::move(userId)), nickname(std::move(nickName)) {}

  const std::string& UserId() const { return uid; }
  const std::string& NickName() const { return nickname; }
  const std::string& ProfileImageUrl() const { return profileUrl; }
  int32_t Status() const { return status; }

  // "User [uid:..., nickname:...]"
  std::string ToString() const;

  static User ReadJson(const JsonObjectReader& in);
  void WriteJson(nlohmann::json& out) const;

  bool operator==(const User&) const = default;

 private:
  std::string uid;
  std::string nickname;
  std::string profileUrl;
  int32_t status = 0;
};

}  // namespace game::OrvekMiravoGame

#pragma once
// The answer of a sign-in: JSON {"user": {...}}.
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "game/services/portal/User.h"

namespace game::OrvekMiravoGame {

class Authentication {
 public:
  const game::OrvekMiravoGame::User& User() const { return user; }

  // It has no text form of its own: in a result's text it reads as its type's name.
  std::string ToString() const { return "OrvekMiravoGame.Authentication"; }

  static Authentication ReadJson(const JsonObjectReader& in);
  void WriteJson(nlohmann::json& out) const;

 private:
  game::OrvekMiravoGame::User user;
};

}  // namespace game::OrvekMiravoGame

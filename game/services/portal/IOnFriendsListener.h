#pragma once
// Hears a friend's status change and the friend list change.
#include <cstdint>
#include <vector>

#include "game/services/portal/User.h"

namespace game::OrvekMiravoGame {

class IOnFriendsListener {
 public:
  virtual ~IOnFriendsListener() = default;
  virtual void OnFriendStatusUpdate(const User& user, int32_t oldStatus, int32_t newStatus) = 0;
  virtual void OnFriendListUpdate(const std::vector<User>& listUser) = 0;
};

}  // namespace game::OrvekMiravoGame

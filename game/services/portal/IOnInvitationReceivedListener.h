#pragma once
// Hears an invitation into another user's room.
#include <string>

namespace game::OrvekMiravoGame {

class IOnInvitationReceivedListener {
 public:
  virtual ~IOnInvitationReceivedListener() = default;
  virtual void OnInvitationReceived(const std::string& fromUserId, const std::string& roomName) = 0;
};

}  // namespace game::OrvekMiravoGame

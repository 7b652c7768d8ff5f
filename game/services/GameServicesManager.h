#pragma once
// The online-games service's sign-in, leaderboard and incremental achievements.
#include <cstdint>
#include <string>

#include "game/frontend/Singleton.h"

namespace game {

class GameServicesManager : public Singleton<GameServicesManager> {
 public:
  bool isSignedIn() const;
  void OnLogin();
  void OnLogOut();
  void OnShowLeaderBoard(int64_t value);
  void OnShowAchievement();
  void OnAddIncreaseAchievement(const std::string& str, int weight);
};

}  // namespace game

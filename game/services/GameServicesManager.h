#pragma once
// The online-games service's sign-in, leaderboard and incremental achievements. Single instance
// of its scene; it readies the service when created and signs in when its scene starts. Answers
// are only logged: a failed sign-in leaves the player signed out until the next attempt.
#include <cstdint>
#include <string>

#include "game/frontend/Singleton.h"

namespace game {

class GameServicesManager : public Singleton<GameServicesManager> {
  ENGINE_METHODS()
 public:
  void Awake() override;
  void Start() override;

  bool isSignedIn() const;
  // Nothing while signed in; otherwise one sign-in.
  void OnLogin();
  void OnLogOut();
  // Reports `value` and opens the board at once, without waiting for the report's answer.
  void OnShowLeaderBoard(int64_t value);
  void OnShowAchievement();
  void OnAddIncreaseAchievement(const std::string& str, int weight);
};

}  // namespace game

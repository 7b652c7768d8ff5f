/*
 * Passes sign-in, score and achievement calls to the online-games service of the world and logs
 * the answers. Awake activates the service before Start asks for the sign-in. No sign-in state is
 * kept here: isSignedIn and OnLogin ask the service each time.
 */
#include "game/services/GameServicesManager.h"

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/OnlineGames.h"

namespace game {

const engine::MethodTable& GameServicesManager::Methods() {
  static const engine::MethodTable table = engine::MethodTable()
                                               .Add("OnLogin", &GameServicesManager::OnLogin)
                                               .Add("OnLogOut", &GameServicesManager::OnLogOut)
                                               .Add("OnShowAchievement", &GameServicesManager::OnShowAchievement)
                                               .Add("OnAddIncreaseAchievement",
                                                    &GameServicesManager::OnAddIncreaseAchievement);
  return table;
}

void GameServicesManager::Awake() {
  Singleton::Awake();
  // Awake of the base comes first, as this test relies on the registered instance; a copy that is
  // not that instance leaves the service alone.
  if (Instance().get() != this) return;
  engine::OnlineGames::Of(world()).Activate(true);
}

void GameServicesManager::Start() { OnLogin(); }

bool GameServicesManager::isSignedIn() const { return engine::OnlineGames::Of(world()).isSignedIn(); }

void GameServicesManager::OnLogin() {
  engine::OnlineGames& service = engine::OnlineGames::Of(world());
  if (service.isSignedIn()) return;
  // The answer may come later, so the callback captures the service and not this component. The
  // service must still exist when the answer arrives, because its display name is read then.
  service.SignIn([&service](bool success) {
    engine::Log::Info(success ? "Success : " + service.displayName() : std::string("Fall"));
  });
}

void GameServicesManager::OnLogOut() { engine::OnlineGames::Of(world()).SignOut(); }

void GameServicesManager::OnShowLeaderBoard(int64_t value) {
  engine::OnlineGames& service = engine::OnlineGames::Of(world());
  // The board's id comes from the build settings, so the caller supplies just the score.
  service.ReportScore(world().Service<engine::BuildConfig>().settings.leaderboardId, value, [](bool success) {
    engine::Log::Info(success ? "ReportLeaderBoard Success" : "ReportLeaderBoard Fall");
  });
  service.ShowLeaderboard();
}

void GameServicesManager::OnShowAchievement() { engine::OnlineGames::Of(world()).ShowAchievements(); }

void GameServicesManager::OnAddIncreaseAchievement(const std::string& str, int weight) {
  // Both arguments go on unchecked, and the callback captures nothing, so it does not depend on
  // this component still existing.
  engine::OnlineGames::Of(world()).IncrementAchievement(str, weight, [](bool success) {
    engine::Log::Info(success ? "AddAchievement Success" : "AddAchievement Fall");
  });
}

}  // namespace game

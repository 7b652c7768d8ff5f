#include "game/services/GameServicesManager.h"

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/OnlineGamesService.h"

namespace game {

bool GameServicesManager::isSignedIn() const { return world().Service<engine::OnlineGamesService>().isSignedIn(); }

void GameServicesManager::OnLogin() {
  auto& service = world().Service<engine::OnlineGamesService>();
  if (service.isSignedIn()) return;
  service.SignIn([&service](bool success) {
    engine::Log::Info(success ? "Success : " + service.displayName() : std::string("Fall"));
  });
}

void GameServicesManager::OnLogOut() { world().Service<engine::OnlineGamesService>().SignOut(); }

void GameServicesManager::OnShowLeaderBoard(int64_t value) {
  auto& service = world().Service<engine::OnlineGamesService>();
  service.ReportScore(world().Service<engine::BuildConfig>().settings.leaderboardId, value, [](bool success) {
    engine::Log::Info(success ? "ReportLeaderBoard Success" : "ReportLeaderBoard Fall");
  });
  service.ShowLeaderboard();
}

void GameServicesManager::OnShowAchievement() { world().Service<engine::OnlineGamesService>().ShowAchievements(); }

void GameServicesManager::OnAddIncreaseAchievement(const std::string& str, int weight) {
  world().Service<engine::OnlineGamesService>().IncrementAchievement(str, weight, [](bool success) {
    engine::Log::Info(success ? "AddAchievement Success" : "AddAchievement Fall");
  });
}

}  // namespace game

#pragma once
// Stand-in for the online-games service: sign-in, one leaderboard and incremental achievements.
// Answers come at the start of the next frame, as a real service answers later; a test decides
// whether sign-in succeeds and reads what was reported.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class OnlineGamesService final : public WorldService {
 public:
  explicit OnlineGamesService(World&) {}

  bool isSignedIn() const { return signedIn_; }
  const std::string& displayName() const { return displayName_; }
  void SignIn(std::function<void(bool success)> done);
  void SignOut() { signedIn_ = false; }
  void ReportScore(const std::string& leaderboard, int64_t score, std::function<void(bool)> done);
  void IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> done);
  void ShowLeaderboard() { ++leaderboardShown_; }
  void ShowAchievements() { ++achievementsShown_; }

  // The test side.
  void SetAccount(bool canSignIn, std::string name) { canSignIn_ = canSignIn; displayName_ = std::move(name); }
  void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
  int achievementSteps(const std::string& id) const {
    auto it = achievements_.find(id);
    return it == achievements_.end() ? 0 : it->second;
  }
  const std::vector<std::pair<std::string, int64_t>>& reportedScores() const { return scores_; }
  int leaderboardShown() const { return leaderboardShown_; }
  int achievementsShown() const { return achievementsShown_; }

  void BeginFrame() override;

 private:
  bool signedIn_ = false;
  bool canSignIn_ = true;
  std::string displayName_ = "Player";
  std::map<std::string, int> achievements_;
  std::vector<std::pair<std::string, int64_t>> scores_;
  int leaderboardShown_ = 0;
  int achievementsShown_ = 0;
  std::vector<std::function<void()>> answers_;
};

}  // namespace engine

#pragma once
// The desktop's online-games service. The signed-in player, each leaderboard's best scores and
// each achievement's steps are kept in "OnlineGames.json" in the data folder, so they outlast a
// run as a real service's do; the file is replaced whole on every change, and a damaged one is
// moved aside (the game starts signed out and with nothing reported). The board and the
// achievement list show as a panel before the player's eyes.
//
// Answers come at the start of the next frame, as a real service answers later. Sign-in signs
// in as the build setting onlineGames.desktopPlayer; an empty name makes it fail. A test may
// decide instead with SetAccount, and reads back what was reported.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/platform/OnlineGames.h"
#include "engine/platform/OnlineGamesRecord.h"

namespace engine {

class OnlineGamesService final : public WorldService, public OnlineGames {
 public:
  static constexpr const char* kFileName = "OnlineGames.json";

  explicit OnlineGamesService(World& world) : world_(world) {}

  void Activate(bool debugLog) override;
  bool isSignedIn() const override;
  std::string displayName() const override;
  void SignIn(Answer done) override;
  void SignOut() override;
  void ReportScore(const std::string& leaderboard, int64_t score, Answer done) override;
  void IncrementAchievement(const std::string& id, int steps, Answer done) override;
  void ShowLeaderboard() override;
  void ShowAchievements() override;

  // The test side.
  void SetAccount(bool canSignIn, std::string name);
  void SetSignedIn(bool signedIn);
  int achievementSteps(const std::string& id) const;
  // Scores the service took this run, in order.
  const std::vector<std::pair<std::string, int64_t>>& reportedScores() const { return scores_; }
  int leaderboardShown() const { return leaderboardShown_; }
  int achievementsShown() const { return achievementsShown_; }
  int signInsStarted() const { return signIns_; }
  bool activated() const { return activated_; }
  // The panel on show, if any.
  GameObject* panel() const { return panel_.get(); }

  void BeginFrame() override;

 private:
  OnlineGamesRecord& record() const;
  void Save();
  void Debug(const std::string& text) const;
  std::string accountName() const;
  void ShowPanel(std::string name, std::string title, const std::vector<std::pair<std::string, std::string>>& rows);

  World& world_;
  mutable std::optional<OnlineGamesRecord> record_;
  std::optional<std::pair<bool, std::string>> account_;
  bool activated_ = false;
  bool debugLog_ = false;
  std::vector<std::pair<std::string, int64_t>> scores_;
  int leaderboardShown_ = 0;
  int achievementsShown_ = 0;
  int signIns_ = 0;
  Handle<GameObject> panel_;
  std::vector<std::function<void()>> answers_;
};

}  // namespace engine

#pragma once
// The online-games service as the game sees it: sign-in, one leaderboard per identifier and
// incremental achievements, each answer coming some time after the call. A build links one
// implementation; on the desktop it is OnlineGamesService, reached through `Of`.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class World;

class OnlineGames {
 public:
  using Answer = std::function<void(bool success)>;

  virtual ~OnlineGames() = default;

  // The world's client.
  static OnlineGames& Of(World& world);

  // Before any other call: the client's configuration (no extra scopes) and its own diagnostics.
  virtual void Activate(bool debugLog) = 0;
  virtual bool isSignedIn() const = 0;
  virtual std::string displayName() const = 0;
  virtual void SignIn(Answer done) = 0;
  virtual void SignOut() = 0;
  virtual void ReportScore(const std::string& leaderboard, int64_t score, Answer done) = 0;
  virtual void IncrementAchievement(const std::string& id, int steps, Answer done) = 0;
  virtual void ShowLeaderboard() = 0;
  virtual void ShowAchievements() = 0;

 protected:
  OnlineGames() = default;
  OnlineGames(const OnlineGames&) = default;
  OnlineGames& operator=(const OnlineGames&) = default;
};

}  // namespace engine

#include "engine/platform/OnlineGamesService.h"

namespace engine {

void OnlineGamesService::SignIn(std::function<void(bool)> done) {
  answers_.push_back([this, done = std::move(done)] {
    signedIn_ = canSignIn_;
    if (done) done(signedIn_);
  });
}

void OnlineGamesService::ReportScore(const std::string& leaderboard, int64_t score, std::function<void(bool)> done) {
  answers_.push_back([this, leaderboard, score, done = std::move(done)] {
    if (signedIn_) scores_.emplace_back(leaderboard, score);
    if (done) done(signedIn_);
  });
}

void OnlineGamesService::IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> done) {
  answers_.push_back([this, id, steps, done = std::move(done)] {
    if (signedIn_) achievements_[id] += steps;
    if (done) done(signedIn_);
  });
}

void OnlineGamesService::BeginFrame() {
  std::vector<std::function<void()>> due;
  due.swap(answers_);
  for (auto& answer : due) answer();
}

}  // namespace engine

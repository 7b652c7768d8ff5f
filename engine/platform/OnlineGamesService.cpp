/*
 * Answers the game's online calls from a record held in memory and saved to a file after each
 * change. Sign-in, scores and achievement steps are queued as closures that both change the record
 * and call back, and BeginFrame runs them in the order they were asked for. Signing out and the
 * test setters act at once. The two lists are built from the same record and shown through
 * ShowPanel, which keeps at most one panel open.
 */
#include "engine/platform/OnlineGamesService.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/SaveStore.h"
#include "engine/platform/ServicePanel.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Lets SaveStore read and write the record in its own JSON form. On a failed read the caller's
// record is left untouched.
template <>
struct SaveAdapter<OnlineGamesRecord> {
  static std::string Serialize(const OnlineGamesRecord& record) { return record.ToJson(); }
  static bool Deserialize(std::string_view text, OnlineGamesRecord& record) {
    std::optional<OnlineGamesRecord> read = OnlineGamesRecord::FromJson(text, nullptr);
    if (read) record = std::move(*read);
    return read.has_value();
  }
};

namespace {

// Nothing in the file is secret, and a person may want to read what the service holds.
SaveStore FileStore(World& world) {
  SaveOptions options;
  options.encrypted = false;
  return SaveStore(world.Service<PersistentData>().persistentDataPath(), options);
}

// Fits the view's height at the panels' distance, with its ten rows.
constexpr Vector2 kPanelSize{760, 500};
constexpr float kRowHeight = 36;

}  // namespace

OnlineGames& OnlineGames::Of(World& world) { return world.Service<OnlineGamesService>(); }

// Loads the file on first use and keeps the result for the rest of the run, which is why record_
// is mutable. When nothing could be loaded the record starts empty, but only a damaged file is
// logged.
OnlineGamesRecord& OnlineGamesService::record() const {
  if (record_) return *record_;
  SaveStore store = FileStore(world_);
  LoadResult<OnlineGamesRecord> loaded = store.Load<OnlineGamesRecord>(kFileName);
  if (loaded.status == LoadStatus::Corrupt)
    Log::Errorf("The online-games file is damaged ({}); the service starts signed out with nothing reported",
                loaded.error);
  record_ = loaded.loaded() ? std::move(loaded.value) : OnlineGamesRecord{};
  return *record_;
}

void OnlineGamesService::Save() {
  SaveStore store = FileStore(world_);
  std::string error;
  if (!store.Save(kFileName, record(), &error))
    Log::Errorf("The online-games file could not be written ({}); this run's changes stay in memory", error);
}

void OnlineGamesService::Debug(const std::string& text) const {
  if (debugLog_) Log::Debug("OnlineGames: " + text);
}

void OnlineGamesService::Activate(bool debugLog) {
  activated_ = true;
  debugLog_ = debugLog;
  Debug("activated");
}

bool OnlineGamesService::isSignedIn() const { return record().signedIn; }

std::string OnlineGamesService::displayName() const { return record().signedIn ? record().player : std::string(); }

// The name a sign-in would use now; empty means it fails. An account set by SetAccount wins over
// the build setting, so (false, "Ann") gives an empty name whatever the setting says.
std::string OnlineGamesService::accountName() const {
  if (account_) return account_->first ? account_->second : std::string();
  return world_.Service<BuildConfig>().settings.onlineGamesDesktopPlayer;
}

void OnlineGamesService::SetAccount(bool canSignIn, std::string name) { account_.emplace(canSignIn, std::move(name)); }

// Takes effect at once, with no answer to wait for, and keeps a player name that is already there.
void OnlineGamesService::SetSignedIn(bool signedIn) {
  record().signedIn = signedIn;
  if (signedIn && record().player.empty()) record().player = account_ ? account_->second : accountName();
  Save();
}

void OnlineGamesService::SignIn(Answer done) {
  ++signIns_;
  Debug("sign-in started");
  // The record changes only when the answer runs, so isSignedIn keeps its old value until the next
  // frame. The account is read then too, so a SetAccount made after this call still counts.
  answers_.push_back([this, done = std::move(done)] {
    const std::string name = accountName();
    record().signedIn = !name.empty();
    // A failed sign-in also ends an earlier one and clears its name.
    record().player = name;
    Save();
    if (done) done(!name.empty());
  });
}

void OnlineGamesService::SignOut() {
  Debug("signed out");
  // Not queued, so a score still waiting for its answer will be refused.
  record().signedIn = false;
  Save();
}

void OnlineGamesService::ReportScore(const std::string& leaderboard, int64_t score, Answer done) {
  Debug("score " + std::to_string(score) + " for " + leaderboard);
  answers_.push_back([this, leaderboard, score, done = std::move(done)] {
    // Checked when the answer runs, not when the score is reported: after SignIn and ReportScore
    // in one frame, the sign-in is answered first and the score is taken.
    const bool taken = record().signedIn;
    if (taken) {
      scores_.emplace_back(leaderboard, score);
      record().AddScore(leaderboard, score);
      Save();
    }
    if (done) done(taken);
  });
}

void OnlineGamesService::IncrementAchievement(const std::string& id, int steps, Answer done) {
  Debug(std::to_string(steps) + " steps for " + id);
  answers_.push_back([this, id, steps, done = std::move(done)] {
    // Zero or negative steps are refused, so the total cannot be lowered this way.
    const bool taken = record().signedIn && steps > 0;
    if (taken) {
      record().achievements[id] += steps;
      Save();
    }
    if (done) done(taken);
  });
}

int OnlineGamesService::achievementSteps(const std::string& id) const {
  auto it = record().achievements.find(id);
  return it == record().achievements.end() ? 0 : it->second;
}

void OnlineGamesService::ShowLeaderboard() {
  ++leaderboardShown_;
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& [board, list] : record().scores)
    for (size_t i = 0; i < list.size(); ++i)
      rows.emplace_back(std::to_string(i + 1) + ".  " + record().player, std::to_string(list[i]));
  ShowPanel("LeaderboardPanel", "Leaderboard", rows);
}

void OnlineGamesService::ShowAchievements() {
  ++achievementsShown_;
  std::vector<std::pair<std::string, std::string>> rows;
  // Goes through the configured achievements, not the recorded ones, so one without progress still
  // shows, with "0 steps".
  for (const auto& [name, id] : world_.Service<BuildConfig>().settings.achievementIds)
    rows.emplace_back(name, std::to_string(achievementSteps(id)) + " steps");
  ShowPanel("AchievementsPanel", "Achievements", rows);
}

// One panel at a time, as the service's own view covers the game until it is closed.
void OnlineGamesService::ShowPanel(std::string name, std::string title,
                                   const std::vector<std::pair<std::string, std::string>>& rows) {
  // The handle gives null when the close button has already removed the panel.
  if (GameObject* open = panel_.get()) world_.Destroy(*open);
  GameObject& panel = ServicePanel::Open(world_, std::move(name), kPanelSize);
  Transform& root = panel.transform();
  const float top = kPanelSize.y / 2;
  ServicePanel::Label(world_, root, "Title", std::move(title), {0, top - 45}, {560, 56}, 40);
  if (rows.empty()) ServicePanel::Label(world_, root, "Empty", isSignedIn() ? "-" : "Not signed in", {}, {600, 50}, 30);
  const size_t shown = std::min(rows.size(), OnlineGamesRecord::kScoresKept);
  for (size_t i = 0; i < shown; ++i) {
    // top is 250, so row 0 sits at y 140 and row 9 at -184, above the panel's lower edge at -250.
    const float y = top - 110 - kRowHeight * static_cast<float>(i);
    ServicePanel::Label(world_, root, "Name" + std::to_string(i), rows[i].first, {-130, y}, {420, kRowHeight}, 26);
    ServicePanel::Label(world_, root, "Value" + std::to_string(i), rows[i].second, {220, y}, {220, kRowHeight}, 26);
  }
  Button& close = ServicePanel::CloseButton(world_, root, {kPanelSize.x / 2 - 50, top - 50});
  Handle<GameObject> handle(&panel);
  // Holds this panel's own handle instead of reading panel_, so the button can close no panel but
  // its own.
  close.onClick.AddListener([this, handle] {
    if (GameObject* open = handle.get()) world_.Destroy(*open);
  });
  panel_ = &panel;
}

void OnlineGamesService::BeginFrame() {
  // Swapped out first because an answer may call the service again. What it queues lands in the
  // emptied answers_ and waits for the next frame, and the loop's vector stays unchanged.
  std::vector<std::function<void()>> due;
  due.swap(answers_);
  for (auto& answer : due) answer();
}

}  // namespace engine

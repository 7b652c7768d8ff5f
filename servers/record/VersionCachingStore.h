#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

#include "servers/record/RecordStore.h"

namespace record {

// A store whose current versions are kept in memory and answered from there, so the version
// check goes on working while the database is down: a build told it is outdated shows the update
// prompt and quits, which no database fault should cause. The versions are read again every
// `refresh`, so that a set-version run against the database (or through another server) shows;
// a failed read keeps the versions known so far. Everything else goes to the store beneath.
class VersionCachingStore final : public RecordStore {
 public:
  // Reads the versions once before it returns, so the first check is already answered from
  // memory; throws what that read throws.
  VersionCachingStore(RecordStore& inner, std::chrono::milliseconds refresh);
  ~VersionCachingStore() override;

  PlayerRecord AddOutcome(std::string_view game, std::string_view name, Outcome outcome) override {
    return inner_.AddOutcome(game, name, outcome);
  }
  std::optional<PlayerRecord> FindRecord(std::string_view game, std::string_view name) override {
    return inner_.FindRecord(game, name);
  }
  void SubmitScore(std::string_view game, std::string_view name, std::int32_t score) override {
    inner_.SubmitScore(game, name, score);
  }
  Board ReadBoard(std::string_view game, std::string_view name, std::size_t topN) override {
    return inner_.ReadBoard(game, name, topN);
  }

  std::optional<std::string> CurrentVersion(std::string_view game) override;
  void SetVersion(std::string_view game, std::string_view version) override;
  std::map<std::string, std::string> Versions() override;

 private:
  void Refresh();
  void Loop();

  RecordStore& inner_;
  const std::chrono::milliseconds refresh_;
  mutable std::shared_mutex versionsMutex_;
  std::map<std::string, std::string, std::less<>> versions_;
  bool lastRefreshFailed_ = false;  // on the refresher thread only
  std::mutex stopMutex_;
  std::condition_variable stopChanged_;
  bool stopping_ = false;
  std::thread refresher_;
};

}  // namespace record

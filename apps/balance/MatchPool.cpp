/*
 * Plays the plan's matches on worker threads that draw match numbers from a shared counter, while
 * the calling thread waits and reports progress. The mutex guards only the count of finished
 * matches; each sheet has its own slot.
 */
#include "apps/balance/MatchPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/PersistentData.h"
#include "game/content/Content.h"

namespace balance {

namespace {

game::ScoreSheet PlayOne(const game::AutoPlayOptions& options, const std::filesystem::path& saves) {
  engine::World world("balance");
  engine::World::Scope scope(world);
  // The save folder is set before the content is installed and the match is run, so both find it
  // in place.
  world.Service<engine::PersistentData>().SetOverride(saves);
  game::content::Install(world);
  return game::RunAutoPlay(world, options);
}

}  // namespace

std::vector<game::ScoreSheet> MatchPool::Play(const BalancePlan& plan, const Progress& progress) const {
  const size_t total = plan.matchCount();
  // Sized beforehand, so workers write separate elements without a lock and nothing is
  // reallocated.
  std::vector<game::ScoreSheet> sheets(total);
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  size_t done = 0;

  auto work = [&](const std::filesystem::path& saves) {
    for (size_t i = next++; i < total; i = next++) {
      sheets[i] = PlayOne(plan.Match(i), saves);
      std::lock_guard lock(mutex);
      ++done;
      finished.notify_one();
    }
  };
  std::vector<std::jthread> workers;
  // No more threads than matches: 8 threads for 3 matches start 3.
  const size_t count = std::min(static_cast<size_t>(threads_), std::max<size_t>(total, 1));
  for (size_t t = 0; t < count; ++t) {
    std::filesystem::path folder = saves_ / std::to_string(t);
    std::filesystem::create_directories(folder);
    workers.emplace_back(work, folder);
  }

  std::unique_lock lock(mutex);
  size_t reported = 0;
  while (reported < total) {
    // Compares counts, so a notification sent before the wait is not lost, and several finished
    // matches can share one progress call.
    finished.wait(lock, [&] { return done != reported; });
    reported = done;
    if (progress) {
      // Unlocked so that slow drawing does not hold up the workers.
      lock.unlock();
      progress(reported, total);
      lock.lock();
    }
  }
  lock.unlock();
  // Destroying a jthread joins it.
  workers.clear();
  return sheets;
}

}  // namespace balance

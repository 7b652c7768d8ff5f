// How fast single play runs: whole autoplay matches (simulated match seconds per second of
// wall-clock time) and one frame of the range in the middle of a match.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/VideoOutput.h"
#include "game/autoplay/AutoPlay.h"
#include "game/content/Content.h"
#include "game/match/GameManager.h"
#include "game/persistence/UserData.h"

namespace {

std::filesystem::path DataDir() {
  auto dir = std::filesystem::temp_directory_path() / "archery-bench";
  std::filesystem::create_directories(dir);
  return dir;
}

void Prepare(engine::World& world) {
  engine::World::Scope scope(world);
  world.Service<engine::PersistentData>().SetOverride(DataDir());
  game::content::Install(world);
  game::UserData::PrepareSaveKey(world);
}

// Also the longest frame of any match after the first (which loads the range): a headset shows a
// stall of more than a frame or two, such as one spent saving a won stage.
void BM_AutoplayMatch(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double simulated = 0, wall = 0, longest = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    engine::World world;
    Prepare(world);
    game::AutoPlayOptions options;
    options.stage = static_cast<int>(state.range(0));
    options.seed = seed++;
    auto start = Clock::now();
    auto last = start;
    game::RunAutoPlay(world, options, [&](int64_t frame) {
      auto now = Clock::now();
      if (frame > 1) longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    });
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    simulated += world.time().timeAsDouble();
  }
  state.counters["match_seconds_per_second"] = simulated / wall;
  state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_AutoplayMatch)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// A range thirty seconds into a match: arrows, clocks, the crowd and the computer all at work;
// `watched` as in a window, where the range also moves what only shows in a picture (the flags).
std::unique_ptr<engine::World> MidMatch(bool watched) {
  auto world = std::make_unique<engine::World>();
  Prepare(*world);
  world->Service<engine::VideoOutput>().picturesWanted = watched;
  game::AutoPlayOptions options;
  options.maxFrames = 1500;
  game::RunAutoPlay(*world, options);
  return world;
}

bool MatchRunning(engine::World& world) {
  engine::World::Scope scope(world);
  auto& gm = game::GameManager::instance();
  return gm && !gm->isEnd;
}

// A frame of the range while the match runs, headless (0) or watched (1), without the drawing.
// A match lasts some 15,000 frames, fewer than a measurement takes, so once it ends a fresh one
// takes over, out of the timing.
void BM_RangeFrame(benchmark::State& state) {
  const bool watched = state.range(0) != 0;
  auto world = MidMatch(watched);
  for (auto _ : state) {
    if (!MatchRunning(*world)) {
      state.PauseTiming();
      world.reset();
      world = MidMatch(watched);
      state.ResumeTiming();
    }
    world->Step(0.02f);
  }
}
BENCHMARK(BM_RangeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

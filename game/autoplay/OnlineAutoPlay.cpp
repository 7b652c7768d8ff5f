/*
 * Runs online matches in two ways. For one headset, a loop waits on a real-time beat and steps a
 * single play until it is done, the world asks to quit or the caller's stop says so. For two, each
 * headset gets a world of its own, both join one shared in-process service, and their plays are
 * stepped in turn without waiting. Sheets and failures come from the plays themselves.
 */
#include "game/autoplay/OnlineAutoPlay.h"

#include <optional>

#include "engine/core/World.h"
#include "engine/net/LoopbackService.h"
#include "engine/net/NetworkSession.h"
#include "engine/platform/BuildConfig.h"
#include "game/autoplay/RealTimeBeat.h"

namespace game {

OnlineScoreSheet RunOnlineAutoPlay(engine::World& world, const OnlineAutoPlayOptions& options, float speed,
                                   std::string* failure, const std::function<bool()>& stop) {
  OnlineHeadsetPlay play(world, options, options.seed);
  // The other headset's process keeps the same beat, so the two clocks, and every wait of the
  // match, keep together.
  RealTimeBeat beat(options.frameTime, speed);
  while (!play.done() && !world.quitRequested() && !(stop && stop())) {
    beat.Wait();
    play.Step();
  }
  std::string why = play.failure();
  // A quit or a stop leaves the play without a failure of its own, so the reason is put in here
  // and the sheet is marked unfinished below.
  if (why.empty() && !play.done()) why = "the game was stopped before the match ended";
  OnlineScoreSheet sheet = play.sheet();
  if (!why.empty()) sheet.result = "unfinished";
  if (failure) *failure = why;
  return sheet;
}

void JoinLoopback(engine::World& world, const std::shared_ptr<engine::LoopbackService>& service,
                  const engine::NetworkConditions& link) {
  world.Service<engine::NetworkSession>().UseLoopback(service, link);
}

namespace {

// Distinct, well-spread seeds drawn from one: the two archers' and the two links'.
uint64_t SpreadSeed(uint64_t seed, int headset) {
  // Archers pass 1 and 2 and links 3 and 4, so one seed gives four different starting values; the
  // unsigned arithmetic wraps, and the mixing steps keep different values different.
  uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(headset);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Headset `headset`'s own link: the same conditions for both, each drawing from a seed of its own.
engine::NetworkConditions LinkOf(const OnlineAutoPlayOptions& options, int headset) {
  engine::NetworkConditions link = options.link;
  link.seed = SpreadSeed(options.seed, headset + 2);
  // With cutHeadset 2, headset 1's link loses its cut time and headset 2's keeps it.
  if (headset != options.cutHeadset) link.cutAtSeconds.reset();
  return link;
}

}  // namespace

OnlineLocalResult RunOnlineLocal(const OnlineAutoPlayOptions& options, const HeadsetSetUp& setUp) {
  std::array<std::unique_ptr<engine::World>, 2> worlds;
  for (int h = 0; h < 2; ++h) {
    worlds[static_cast<size_t>(h)] = std::make_unique<engine::World>("headset" + std::to_string(h + 1));
    engine::World::Scope scope(*worlds[static_cast<size_t>(h)]);
    setUp(*worlds[static_cast<size_t>(h)], h + 1);
  }
  // Read only after setUp has run, and from headset 1's world alone, for the service both headsets
  // share.
  const std::string appId = worlds[0]->Service<engine::BuildConfig>().settings.multiplayerAppId;
  auto service = std::make_shared<engine::LoopbackService>(room::ServiceOptions{.appId = appId});
  std::array<std::optional<OnlineHeadsetPlay>, 2> plays;
  for (size_t h = 0; h < 2; ++h) {
    engine::World::Scope scope(*worlds[h]);
    JoinLoopback(*worlds[h], service, LinkOf(options, static_cast<int>(h + 1)));
    plays[h].emplace(*worlds[h], options, SpreadSeed(options.seed, static_cast<int>(h + 1)));
  }
  // Must come before the first step, because a play enters from its first frame unless held. The
  // join timeout runs for a held play too, so the loop below still ends if headset 1 never gets a
  // room.
  plays[1]->HoldEntry();
  while (!plays[0]->done() || !plays[1]->done()) {
    for (auto& play : plays) play->Step();
    if (plays[0]->inRoom()) plays[1]->Enter();
  }
  OnlineLocalResult result{{plays[0]->sheet(), plays[1]->sheet()}, {}};
  for (size_t h = 0; h < 2; ++h)
    if (!plays[h]->failure().empty()) {
      result.failure = "headset " + std::to_string(h + 1) + ": " + plays[h]->failure();
      return result;
    }
  result.failure = result.sheets[0].DisagreementWith(result.sheets[1]);
  return result;
}

}  // namespace game

/*
 * Turns fixed achievement names into the identifiers held in the build settings, with one shared
 * Lookup behind the public functions.
 */
#include "game/match/MatchAchievements.h"

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"

namespace game::MatchAchievements {

namespace {
std::string Lookup(engine::World& world, const std::string& name) {
  const auto& ids = world.Service<engine::BuildConfig>().settings.achievementIds;
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  // A name without an identifier is returned unchanged, so the caller still has a string to
  // report.
  engine::Log::Warningf("No achievement identifier is set for \"{}\"", name);
  return name;
}
}  // namespace

std::string TenRing(engine::World& world) { return Lookup(world, "tenRing"); }
std::string MatchPoints(engine::World& world) { return Lookup(world, "matchPoints"); }
std::string PerfectSet(engine::World& world) { return Lookup(world, "perfectSet"); }
std::string OnlineWin(engine::World& world) { return Lookup(world, "onlineWin"); }

}  // namespace game::MatchAchievements

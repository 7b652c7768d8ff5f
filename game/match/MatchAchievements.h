#pragma once
// The online-games achievements the matches report, by the names the build settings map to the
// service's identifiers.
#include <string>

namespace engine {
class World;
}

namespace game::MatchAchievements {

std::string TenRing(engine::World& world);
std::string MatchPoints(engine::World& world);
std::string PerfectSet(engine::World& world);
std::string OnlineWin(engine::World& world);

}  // namespace game::MatchAchievements

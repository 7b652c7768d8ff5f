#pragma once
// Whole online matches played by the automatic archer: one headset against whoever joins through
// the room service the build names, paced to real time; or both headsets in this process on the
// in-process room service, stepped in turn at a fixed frame time as fast as the machine allows.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/autoplay/OnlineHeadsetPlay.h"

namespace engine {
class LoopbackService;
class World;
}  // namespace engine

namespace game {

// The world holds the game's content and platform settings. `speed` times real time (both
// headsets of a match must use the same); `stop` is asked every frame. The sheet's result is
// "unfinished", with `failure` saying why, unless the match came to its end.
OnlineScoreSheet RunOnlineAutoPlay(engine::World& world, const OnlineAutoPlayOptions& options, float speed,
                                   std::string* failure, const std::function<bool()>& stop = {});

struct OnlineLocalResult {
  std::array<OnlineScoreSheet, 2> sheets;  // the headset that made the room first
  std::string failure;                     // empty when both finished and agree
};

// Sets up headset 1 or 2's world before it starts: content, platform settings, its data folder
// and its player's name.
using HeadsetSetUp = std::function<void(engine::World& world, int headset)>;

// The same seed plays the same match: the two archers' seeds and every random draw come from it.
OnlineLocalResult RunOnlineLocal(const OnlineAutoPlayOptions& options, const HeadsetSetUp& setUp);

// Gives the world its own client of the in-process room service, over a link with these
// conditions; every local headset gets it here.
void JoinLoopback(engine::World& world, const std::shared_ptr<engine::LoopbackService>& service,
                  const engine::NetworkConditions& link = {});

}  // namespace game

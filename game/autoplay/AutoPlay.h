#pragma once
// Plays one whole single-play match with the automatic archer, at a fixed frame time and as fast
// as the machine allows.
#include <cstdint>
#include <functional>

#include "game/autoplay/AutoArcher.h"
#include "game/autoplay/ScoreSheet.h"

namespace engine {
class World;
}

namespace game {

struct AutoPlayOptions {
  int stage = 0;  // 0 to 4
  uint64_t seed = 1;
  float skill = 0.7f;
  float frameTime = 0.02f;
  int64_t maxFrames = 200000;  // a match takes about 15,000; this only guards against a stuck one
};

// The world must hold the game's content and nothing else yet.
ScoreSheet RunAutoPlay(engine::World& world, const AutoPlayOptions& options,
                       const std::function<void(int64_t frame)>& onFrame = {});

}  // namespace game

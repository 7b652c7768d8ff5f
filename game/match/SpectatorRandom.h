#pragma once
// The crowd's own random draws. Seating a crowd takes a few hundred draws when the range starts;
// taken from the world's generator they would shift the wind and the computer's aim, and a match
// replayed from its seed would no longer be the same match.
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

class SpectatorRandom final : public engine::WorldService {
 public:
  explicit SpectatorRandom(engine::World& world) : draws_(world) {}
  engine::Random& draws() { return draws_; }

 private:
  engine::Random draws_;
};

}  // namespace game

/*
 * Drives the lobby into an online match by alternating world steps with polls of the entry object,
 * until the range scene has been active for enough frames or the play time runs out. Everything
 * happens inside one world scope held for the whole run.
 */
#include "apps/archery/OnlineJoin.h"

#include <iostream>

#include "engine/core/World.h"
#include "game/autoplay/RealTimeBeat.h"
#include "game/frontend/GameDataCtrl.h"

namespace app {

std::string OnlineJoin::ResultLine(const std::string& player1, const std::string& player2) {
  return std::string("online-join: ") + kRangeScene + " player1=\"" + player1 + "\" player2=\"" + player2 + "\"";
}

bool OnlineJoin::InRange() const { return world_.scenes().GetActiveScene().name() == kRangeScene; }

int OnlineJoin::Run() {
  engine::World::Scope scope(world_);
  // One step goes by before the view is recentred, so the lobby has run a frame by then.
  world_.Step(options_.frameTime);
  entry_.Recenter();
  // Real time, so that the other headset, started a moment later, still finds the room open.
  game::RealTimeBeat beat(options_.frameTime);
  float played = 0;
  int framesInRange = 0;
  while (!world_.quitRequested() && played < options_.timeoutSeconds) {
    beat.Wait();
    world_.Step(options_.frameTime);
    played += options_.frameTime;
    if (InRange()) {
      // Inside the range the entry is no longer polled. With the defaults, the tenth frame there,
      // 0.2 s of play, prints the names.
      if (++framesInRange < options_.framesInRange) continue;
      auto& data = game::GameDataCtrl::instance();
      std::cout << ResultLine(data ? data->name_P1 : "", data ? data->name_P2 : "") << std::endl;
      return 0;
    }
    entry_.Poll();
  }
  std::cerr << "archery: --online-join: \"" << kRangeScene << "\" not reached within " << options_.timeoutSeconds
            << " s of play" << (world_.quitRequested() ? " (the game quit)" : " (no second player came)") << "\n";
  return 1;
}

}  // namespace app

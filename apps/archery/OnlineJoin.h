#pragma once
// Online play entered by itself from a lobby scene, in real time and without a window: the view
// recentred, the online play the lobby's "Multi(World)" button starts (or the self-contained
// session service's connect), the wait for a second player and the move into "PlayGameMul". Ends
// a few frames into the online range with the two names on standard output.
#include <string>

#include "game/autoplay/OnlineEntry.h"

namespace engine {
class World;
}

namespace app {

class OnlineJoin {
 public:
  static constexpr const char* kRangeScene = "PlayGameMul";

  struct Options {
    float frameTime = 0.02f;
    float timeoutSeconds = 60;  // of play time, from the lobby's start
    int framesInRange = 10;
  };

  explicit OnlineJoin(engine::World& world, Options options) : world_(world), options_(options), entry_(world) {}

  // The lobby scene is loaded already. 0 once both names are known in the online range; 1, with
  // the reason on standard error, when it is not reached in time or the game quits first.
  int Run();

  // The line the run prints: `online-join: PlayGameMul player1="..." player2="..."`.
  static std::string ResultLine(const std::string& player1, const std::string& player2);

 private:
  bool InRange() const;

  engine::World& world_;
  Options options_;
  game::OnlineEntry entry_;
};

}  // namespace app

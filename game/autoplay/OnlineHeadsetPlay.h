#pragma once
// One headset's whole online match played by the automatic archer, a frame at a time: from the
// lobby it enters online play, waits for a second player, follows both into the online range,
// shoots its turns there and keeps the score sheet, and after the end lets the match's records
// reach the record server. The caller steps it, in real time or as fast as it likes.
#include <cstdint>
#include <string>

#include "engine/net/NetworkConditions.h"
#include "game/autoplay/OnlineEntry.h"
#include "game/autoplay/OnlineScoreKeeper.h"
#include "game/autoplay/OnlineScoreSheet.h"

namespace engine {
class World;
}

namespace game {

struct OnlineAutoPlayOptions {
  std::string lobby = "Lobby";  // the lobby scene online play is entered from
  uint64_t seed = 1;
  float skill = 0.7f;
  float frameTime = 0.02f;
  float joinTimeout = 60;     // s of play in the lobby before no second player is given up on
  float matchTimeout = 1200;  // s of play in the range; a match takes about five minutes
  float reportTimeout = 40;   // s of play after the end for the match's records to be sent
  // Both headsets' links to the in-process room service (both headsets in one process only);
  // a cut there cuts only `cutHeadset`'s link.
  engine::NetworkConditions link;
  int cutHeadset = 2;
};

class OnlineHeadsetPlay {
 public:
  // The world holds the game's content and its platform settings; the lobby is loaded here.
  // `archerSeed` seeds this headset's archer and its random draws; the sheet shows `options.seed`.
  OnlineHeadsetPlay(engine::World& world, const OnlineAutoPlayOptions& options, uint64_t archerSeed);

  // Online play is entered from the first frame on unless held back; the second of two headsets
  // that start together comes a moment later, as a second person would, so they do not both make a room.
  void HoldEntry() { entering_ = false; }
  void Enter() { entering_ = true; }

  void Step();
  bool done() const { return state_ == State::Done; }
  bool inRoom() const;
  // Why the match did not come to an end here; empty when it did.
  const std::string& failure() const { return failure_; }
  OnlineScoreSheet sheet() const;

 private:
  enum class State { Lobby, Range, Reporting, Done };
  void StepLobby();
  void StepRange();
  void StepReports();
  void Fail(std::string why);
  bool InRange() const;

  engine::World& world_;
  OnlineAutoPlayOptions options_;
  OnlineEntry entry_;
  OnlineScoreKeeper keeper_;
  State state_ = State::Lobby;
  bool entering_ = true;
  std::string failure_;
  long long frames_ = 0, framesPlayed_ = 0;
  double played_ = 0, secondsPlayed_ = 0, stateSince_ = 0;
};

}  // namespace game

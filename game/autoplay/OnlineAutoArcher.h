#pragma once
// A player that shoots the online match by itself, as a person with a headset would: it waits
// until its headset's turn mark shows its own turn and the clock runs, reaches to the quiver on
// its avatar's belt and pulls the trigger there, raises the bow, looks at its own target through
// the sight with a human error, holds until the gauge flashes full and lets go. It only touches
// the headset's head and controller and the trigger, never the match; a turn whose clock runs
// out under it is let go, and it waits for the next one.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/autoplay/ArcherAim.h"
#include "game/autoplay/HeadsetHands.h"

namespace game {

class GameManager_Mul;
class Player_Ctrl_Mul;

class OnlineAutoArcher : public engine::Component {
 public:
  AutoArcherSettings settings;

  void Start() override;
  void Update() override;
  // Shots loosed and turns whose clock ran out before a shot, over the whole match.
  int shots() const { return shots_; }
  int turnsTimedOut() const { return timedOut_; }

 private:
  enum class Phase { Waiting, Reaching, Drawing, Released };
  void Drive(GameManager_Mul& gm, Player_Ctrl_Mul& archer);
  void Aim(Player_Ctrl_Mul& archer);
  void Enter(Phase phase);
  void MeetRig(Player_Ctrl_Mul& archer);
  bool OwnTurnShown(const GameManager_Mul& gm) const;
  engine::Vector3 QuiverPoint(const GameManager_Mul& gm, const Player_Ctrl_Mul& archer) const;
  HeadsetHands hands() { return HeadsetHands(world()); }

  Phase phase_ = Phase::Waiting;
  float phaseTime_ = 0;
  int shots_ = 0;
  int timedOut_ = 0;
  std::optional<ArcherAim> aim_;
  engine::Vector3 aimPoint_;
  // Where the head looks, steered each frame until the sight lies on the aim.
  engine::Vector3 look_;
  bool aiming_ = false;
  bool settled_ = false;
  engine::Handle<Player_Ctrl_Mul> rig_;
  engine::Vector3 rest_;  // where the rig's template holds the controller, in the rig's space
};

}  // namespace game

#pragma once
// A player that plays single play by itself, the way a person with a headset would: it presses
// the start button, reaches to the quiver at the hip and pulls the trigger there, raises the bow,
// looks at the target through the sight with a human error, holds until the gauge flashes full,
// and lets go. It only touches the controller, the head and the trigger, never the match itself.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/autoplay/ArcherAim.h"
#include "game/autoplay/HeadsetHands.h"

namespace game {

class AutoArcher : public engine::Component {
 public:
  AutoArcherSettings settings;

  void Start() override;
  void Update() override;
  // The match has ended and its result panel is up.
  bool finished() const { return finished_; }

 private:
  enum class Phase { Opening, Waiting, Reaching, Drawing, Released };
  void Drive();
  void Aim();
  void ChooseAimPoint();
  HeadsetHands hands() { return HeadsetHands(world()); }
  // Where the scene's rig rests the controller and where its quiver is, in the rig's space.
  engine::Vector3 RestPoint() const;
  engine::Vector3 QuiverPoint() const;
  bool TurnIndicatorShown() const;

  Phase phase_ = Phase::Opening;
  float phaseTime_ = 0;
  bool finished_ = false;
  engine::Vector3 aimPoint_;
  std::optional<ArcherAim> aim_;
};

}  // namespace game

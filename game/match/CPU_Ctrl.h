#pragma once
// The computer archer of single play (shooter 1): after the player, it aims at a random point in
// a square on its target whose size the stage sets, and shoots at full force.
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/match/UnitBase.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CPU_Ctrl : public UnitBase {
  ENGINE_FIELDS(UnitBase)
 public:
  static engine::Handle<CPU_Ctrl>& instance();
  // Half the side of the aim square, in the target anchor's local units.
  static float AimHalfWidth(bool hasAppState, int stage) { return hasAppState ? 0.24f - 0.04f * stage : 0.16f; }

  engine::Handle<engine::Transform> trans_Trajectory;
  float chargeForce = 0;
  bool isChargingState = false;
  bool isHold = false;
  engine::Handle<engine::Transform> trans_Target;
  engine::Handle<engine::Transform> trans_Bow;
  engine::Handle<engine::Animator> anim_CPU;
  engine::Handle<engine::Animator> anim_Bow;
  engine::Handle<engine::GameObject> arrow;

  void Awake() override;
  void Start() override;
  void StopPlayer() override { SetPlay(false); }
  void ResetTrajectory();

 private:
  engine::Routine LoopAni();
  engine::Routine StartChargeForce();
  bool ReadyToDraw() const;
  void TurnSwitch();
  void Shoot();
  bool registered_ = false;
};

}  // namespace game

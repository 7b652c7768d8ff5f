#pragma once
// The player's archer in single play (shooter 0): take an arrow at the hip, draw while the
// trigger is held, aim along the bow's sight with a ray the wind tilts, release to shoot.
#include <deque>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/match/UnitBase.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Transform;
}  // namespace engine

namespace game {

class ScopeCamCtrl;

class Player_Ctrl : public UnitBase {
  ENGINE_METHODS(UnitBase)
  ENGINE_FIELDS(UnitBase)
 public:
  static engine::Handle<Player_Ctrl>& instance();

  // The box of the player's target face: a shot aimed inside it sends the view down range.
  static bool InTargetBox(const engine::Vector3& p) {
    return p.x > -2.7f && p.x < 0.5f && p.y > 0.415f && p.y < 2.55f && p.z > 55.0f;
  }

  engine::Handle<engine::Transform> trans_Bow;
  engine::Handle<engine::Transform> trans_Arrow;
  engine::Handle<engine::Transform> trans_Scope;
  engine::Handle<engine::Transform> trans_BowCam;
  engine::Handle<engine::Transform> trans_Trajectory;
  engine::Handle<engine::Transform> trans_Aim;
  engine::Handle<engine::Transform> trans_RayPos;
  engine::Vector3 pos_Start;
  engine::Vector3 pos_End;
  bool isToArrowMove = false;
  bool isCharge = false;
  bool isTrigger = false;
  bool isHold = false;
  bool isStart = false;
  bool isPlayCatch = false;
  bool isFire = false;
  bool isMenu = false;
  bool isOnFade = false;
  bool isOffFade = false;
  bool isOnceTwinkle = false;
  float currentForce = 0;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Animator> gaugeAnim;
  engine::Handle<ScopeCamCtrl> scopeCamCtrl;
  engine::Handle<engine::Transform> ballPool;
  engine::Handle<engine::Transform> chargeForce;
  engine::Handle<engine::Image> gaugeImage;
  std::vector<engine::Handle<engine::Image>> blackLabel;
  engine::Handle<engine::CanvasGroup> fadeGroup;
  float fadeColor = 0;
  std::deque<engine::Vector2> list_Vec;
  // Scene content: the headset rig's head and the controller object it poses.
  engine::Handle<engine::Transform> head;
  engine::Handle<engine::Transform> controllerObject;

  void Awake() override;
  void Start() override;
  void Update() override;

  void StopPlayer() override;
  void DelayStopPlayer();
  void DelayStopPlayerMiss();
  void OffCharge();
  void OnCharge();
  engine::Vector3 TargetRay();
  // Where TargetRay would aim now, leaving the aim marker where it is.
  engine::Vector3 TargetRayPoint();
  engine::Vector3 GetHandPos() const;
  void ChargeAudioStop();
  void UIOffCharge();

  // What the match controller does to the archer between arrows.
  void ResetDrawState();
  void ClearForNextArrow();
  void ReturnToStart();

 private:
  void Travel();
  void Draw();
  void LockOverlay();
  void FadeOverlay();
  void Button();
  void Press();
  void Release();
  void ReleaseTail();
  void ApplyFade();
  void SetGaugeFill();
  void ShowTurnOffObjects(bool shown);
};

}  // namespace game

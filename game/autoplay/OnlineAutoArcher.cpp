#include "game/autoplay/OnlineAutoArcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/match/WindManager.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/Player_Ctrl_Mul.h"
#include "game/online_match/Target_Ctrl_Mul.h"

namespace game {

using engine::Vector3;

namespace {
constexpr const char* kQuiverPath = "Bip001/Bip001 Pelvis/Bip001 Spine/QuiverBelt";
constexpr float kLookAround = 0.5f;     // between one turn's end and looking for the next
constexpr float kReach = 0.1f;          // the hand on its way to the quiver
constexpr float kGrip = 0.3f;           // how long the trigger is held at the quiver for an arrow
constexpr float kLastMoment = 3.0f;     // on the clock, when a full draw is let go however it lies
constexpr float kLeastClock = 2.0f;     // too little left on the clock to start a draw
// The bow is held by the avatar's hands at an angle to the head, so the head is turned by this part
// of the sight's error every frame until the sight lies on the aim.
constexpr float kSteer = 0.3f;
constexpr float kSettled = 0.0005f;     // radians between the sight and its aim: steady enough
}  // namespace

void OnlineAutoArcher::Start() { aim_.emplace(settings); }

void OnlineAutoArcher::Enter(Phase phase) {
  phase_ = phase;
  phaseTime_ = 0;
}

void OnlineAutoArcher::Update() {
  phaseTime_ += time().deltaTime();
  GameManager_Mul* gm = GameManager_Mul::instance().get();
  Player_Ctrl_Mul* archer = gm ? gm->player_Ctrl.get() : nullptr;
  if (!archer) return;
  if (archer != rig_.get()) MeetRig(*archer);
  if (gm->MatchOver()) {
    if (phase_ != Phase::Waiting) hands().SetTrigger(false);
    Enter(Phase::Waiting);
    return;
  }
  Drive(*gm, *archer);
  Aim(*archer);
}

// Before the headset reports a controller pose, the controller stands where the template put it.
void OnlineAutoArcher::MeetRig(Player_Ctrl_Mul& archer) {
  rig_ = &archer;
  rest_ = archer.controllerObject ? archer.controllerObject->localPosition() : Vector3{};
  Enter(Phase::Waiting);
}

void OnlineAutoArcher::Drive(GameManager_Mul& gm, Player_Ctrl_Mul& archer) {
  switch (phase_) {
    case Phase::Waiting:
      if (phaseTime_ >= kLookAround && OwnTurnShown(gm) && gm.isSetStart && !archer.isShot &&
          !archer.isToArrowMove && gm.time > kLeastClock) {
        const auto& target = gm.target_Ctrl[gm.IsMaster() ? 0 : 1];
        if (!target) break;
        aimPoint_ = aim_->ChooseAimPoint(target->transform().position());
        aiming_ = false;
        hands().PlaceController(QuiverPoint(gm, archer));
        Enter(Phase::Reaching);
      }
      break;
    case Phase::Reaching:
      if (phaseTime_ < kReach) break;
      hands().SetTrigger(true);
      if (archer.isCatchArrow) {
        hands().PlaceController(rest_);
        Enter(Phase::Drawing);
      } else if (phaseTime_ > kReach + kGrip) {
        hands().SetTrigger(false);
        hands().PlaceController(rest_);
        Enter(Phase::Waiting);
      }
      break;
    case Phase::Drawing:
      if (!archer.isCatchArrow) {
        // The clock ran out under the draw: the turn is over, the trigger comes up empty.
        hands().SetTrigger(false);
        ++timedOut_;
        Enter(Phase::Waiting);
      } else if (archer.isOnceTwinkle && (settled_ || gm.time < kLastMoment)) {
        hands().SetTrigger(false);
        Enter(Phase::Released);
      }
      break;
    case Phase::Released:
      if (archer.isShot) {
        ++shots_;
        Enter(Phase::Waiting);
      } else if (phaseTime_ > kLookAround) {
        Enter(Phase::Waiting);
      }
      break;
  }
}

void OnlineAutoArcher::Aim(Player_Ctrl_Mul& archer) {
  const bool ownShot = phase_ == Phase::Reaching || phase_ == Phase::Drawing;
  if (!ownShot || !archer.trans_BowCam || archer.isToArrowMove) return;
  const WindManager& wind = WindManager::GetInstance();
  const Vector3 eye = archer.trans_BowCam->position();
  const Vector3 wanted = aim_->LeanIntoWind(aimPoint_, eye, archer.transform(), {wind.windForce, wind.windCos, wind.windSin});
  const Vector3 want = (wanted - eye).normalized();
  const Vector3 have = archer.trans_BowCam->forward();
  if (!aiming_) {
    look_ = want;
    aiming_ = true;
  } else {
    look_ = (look_ + (want - have) * kSteer).normalized();
  }
  settled_ = (want - have).magnitude() < kSettled;
  hands().Look(archer.transform(), look_);
}

bool OnlineAutoArcher::OwnTurnShown(const GameManager_Mul& gm) const {
  const auto& mark = gm.image_turn[gm.IsMaster() ? 0 : 1];
  return mark && mark->activeInHierarchy();
}

// The quiver hangs on this player's avatar; the hand reaches there in the rig's space.
Vector3 OnlineAutoArcher::QuiverPoint(const GameManager_Mul& gm, const Player_Ctrl_Mul& archer) const {
  const engine::GameObject* avatar = gm.OwnAvatar().get();
  const engine::Transform* belt = avatar ? avatar->transform().Find(kQuiverPath) : nullptr;
  return belt ? archer.transform().InverseTransformPoint(belt->position()) : rest_;
}

}  // namespace game

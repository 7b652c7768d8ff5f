#include "game/autoplay/AutoArcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadsetRig.h"
#include "engine/ui/Selectable.h"
#include "engine/platform/TrackedRig.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/TargetCtrl.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kOpeningWait = 1.5f;   // the fade-in before the start button is pressed
constexpr float kRetryWait = 0.5f;     // after a reach that found no arrow
}  // namespace

void AutoArcher::Start() {
  random_.seed(settings.seed);
  PlaceController(RestPoint());
  ChooseAimPoint();
}

void AutoArcher::Update() {
  phaseTime_ += time().deltaTime();
  Drive();
  Aim();
}

void AutoArcher::Drive() {
  auto& gm = GameManager::instance();
  auto& player = Player_Ctrl::instance();
  if (!gm || !player || finished_) return;
  if (gm->isEnd) {
    finished_ = true;
    SetTrigger(false);
    return;
  }
  switch (phase_) {
    case Phase::Opening:
      if (phaseTime_ >= kOpeningWait) {
        if (engine::Transform* start = world().Find("WorldUI") ? world().Find("WorldUI")->transform().Find("StartUI/Button_Start") : nullptr)
          if (auto* button = start->gameObject().GetComponent<engine::Button>()) button->Click();
        phase_ = Phase::Waiting;
        phaseTime_ = 0;
      }
      break;
    case Phase::Waiting:
      // Ready when the turn lights say it is our turn and the rig is back at the line.
      if (phaseTime_ >= kRetryWait && TurnIndicatorShown() && !player->isToArrowMove && !player->isFire) {
        PlaceController(QuiverPoint());
        phase_ = Phase::Reaching;
        phaseTime_ = 0;
      }
      break;
    case Phase::Reaching:
      if (phaseTime_ < 0.1f) break;  // the hand has arrived at the quiver
      SetTrigger(true);
      if (player->isHold) {
        PlaceController(RestPoint());
        ChooseAimPoint();
        phase_ = Phase::Drawing;
        phaseTime_ = 0;
      } else if (phaseTime_ > 0.3f) {
        SetTrigger(false);  // nothing in hand yet: let go and try again shortly
        PlaceController(RestPoint());
        phase_ = Phase::Waiting;
        phaseTime_ = 0;
      }
      break;
    case Phase::Drawing:
      if (player->isOnceTwinkle && gm->currentTime > 1.0f) {
        SetTrigger(false);
        phase_ = Phase::Released;
        phaseTime_ = 0;
      } else if (!player->isHold) {
        SetTrigger(false);  // the end closed under us (time-out)
        phase_ = Phase::Waiting;
        phaseTime_ = 0;
      }
      break;
    case Phase::Released:
      if (phaseTime_ > 1.0f) {
        phase_ = Phase::Waiting;
        phaseTime_ = 0;
      }
      break;
  }
}

void AutoArcher::ChooseAimPoint() {
  auto& gm = GameManager::instance();
  if (!gm || !gm->targetCtrl[0]) return;
  Vector3 centre = gm->targetCtrl[0]->transform().position();
  // Aiming error on the face, wider for a less steady archer.
  std::normal_distribution<float> error(0.0f, 0.03f + 0.35f * (1.0f - std::clamp(settings.skill, 0.0f, 1.0f)));
  aimPoint_ = centre + Vector3(error(random_), error(random_), 0);
}

void AutoArcher::Aim() {
  auto& player = Player_Ctrl::instance();
  auto& gm = GameManager::instance();
  if (!player || !player->trans_Scope || !gm) return;
  // A person leans into the wind: the sight is pushed with it, so aim against it as far as skill
  // allows (the tilt is 0.002 a unit of force along the rig's up and right).
  Vector3 eye = player->trans_Scope->position();
  float distance = (aimPoint_ - eye).magnitude();
  float lean = std::clamp(settings.skill, 0.0f, 1.0f) * 0.002f * gm->windForce * distance;
  Vector3 wanted = aimPoint_ - player->transform().up() * (gm->windCos * lean) +
                   player->transform().right() * (gm->windSin * lean);
  // The sight trails the head, so look a little past where it should go to bring it round.
  Vector3 want = (wanted - eye).normalized();
  Vector3 have = player->trans_Scope->forward();
  Vector3 lookDir = (want + (want - have) * 3.0f).normalized();
  auto& rig = world().Service<engine::HeadsetRig>();
  Quaternion toRigLocal = player->transform().rotation().inverse();
  Quaternion look = toRigLocal * Quaternion::LookRotation(lookDir);
  rig.SetHeadPose(Vector3::zero(), look);
  rig.SetControllerPose(rig.controllerPose().position, look);
}

void AutoArcher::SetTrigger(bool down) { world().Service<engine::Input>().SetButton(0, down); }

void AutoArcher::PlaceController(const Vector3& rigLocal) {
  auto& rig = world().Service<engine::HeadsetRig>();
  rig.SetControllerPose(rigLocal, rig.controllerPose().rotation);
}

Vector3 AutoArcher::RestPoint() const {
  const engine::TrackedRig* rig = world().Service<engine::HeadsetRig>().sceneRig();
  return rig ? rig->controllerRest() : Vector3{};
}

Vector3 AutoArcher::QuiverPoint() const {
  const engine::TrackedRig* rig = world().Service<engine::HeadsetRig>().sceneRig();
  return rig ? rig->CatchPointInRig() : Vector3{};
}

bool AutoArcher::TurnIndicatorShown() const {
  auto& gm = GameManager::instance();
  return gm && gm->turnMy[0] && gm->turnMy[0]->activeInHierarchy();
}

}  // namespace game

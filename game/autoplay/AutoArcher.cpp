#include "game/autoplay/AutoArcher.h"

#include "engine/core/GameObject.h"
#include "engine/platform/HeadsetRig.h"
#include "engine/platform/TrackedRig.h"
#include "engine/ui/Selectable.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/TargetCtrl.h"

namespace game {

using engine::Vector3;

namespace {
constexpr float kOpeningWait = 1.5f;   // the fade-in before the start button is pressed
constexpr float kRetryWait = 0.5f;     // after a reach that found no arrow
}  // namespace

void AutoArcher::Start() {
  aim_.emplace(settings);
  hands().PlaceController(RestPoint());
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
    hands().SetTrigger(false);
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
        hands().PlaceController(QuiverPoint());
        phase_ = Phase::Reaching;
        phaseTime_ = 0;
      }
      break;
    case Phase::Reaching:
      if (phaseTime_ < 0.1f) break;  // the hand has arrived at the quiver
      hands().SetTrigger(true);
      if (player->isHold) {
        hands().PlaceController(RestPoint());
        ChooseAimPoint();
        phase_ = Phase::Drawing;
        phaseTime_ = 0;
      } else if (phaseTime_ > 0.3f) {
        hands().SetTrigger(false);  // nothing in hand yet: let go and try again shortly
        hands().PlaceController(RestPoint());
        phase_ = Phase::Waiting;
        phaseTime_ = 0;
      }
      break;
    case Phase::Drawing:
      if (player->isOnceTwinkle && gm->currentTime > 1.0f) {
        hands().SetTrigger(false);
        phase_ = Phase::Released;
        phaseTime_ = 0;
      } else if (!player->isHold) {
        hands().SetTrigger(false);  // the end closed under us (time-out)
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
  aimPoint_ = aim_->ChooseAimPoint(gm->targetCtrl[0]->transform().position());
}

void AutoArcher::Aim() {
  auto& player = Player_Ctrl::instance();
  auto& gm = GameManager::instance();
  if (!player || !player->trans_Scope || !gm) return;
  // A person leans into the wind: the sight is pushed with it, so aim against it as far as skill
  // allows.
  const Vector3 eye = player->trans_Scope->position();
  const Vector3 wanted =
      aim_->LeanIntoWind(aimPoint_, eye, player->transform(), {gm->windForce, gm->windCos, gm->windSin});
  // The sight trails the head, so look a little past where it should go to bring it round.
  const Vector3 want = (wanted - eye).normalized();
  const Vector3 have = player->trans_Scope->forward();
  hands().Look(player->transform(), (want + (want - have) * 3.0f).normalized());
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

#include "game/online_match/Player_Ctrl_Mul.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FadeManager_Mul.h"
#include "game/online_match/SoundManager_Mul.h"

namespace game {

const engine::MethodTable& Player_Ctrl_Mul::Methods() {
  static const engine::MethodTable table = engine::MethodTable()
                                               .Add("AnimPlay", &Player_Ctrl_Mul::AnimPlay)
                                               .Add("OffCharge", &Player_Ctrl_Mul::OffCharge);
  return table;
}

void Player_Ctrl_Mul::Awake() {
  if (!pv) pv = GetComponent<engine::NetworkView>();
}

void Player_Ctrl_Mul::Start() {
  pos_Start = transform().position();
  currentForce = 0;
  isCatchArrow = isOnceTwinkle = isShot = isOnFade = isToArrowMove = isMenu = false;
}

void Player_Ctrl_Mul::OffCharge() {
  currentForce = 0;
  if (auto* sounds = SoundManager_Mul::Instance().get(); sounds && sounds->audio_Charge) {
    sounds->audio_Charge->setVolume(0);
    sounds->audio_Charge->setPitch(1);
  }
  if (pv && pv->isMine()) isOnceTwinkle = false;
}

void Player_Ctrl_Mul::OffChargeFade() { ClearFade(); }

void Player_Ctrl_Mul::AnimPlay(std::string name) {
  if (anim) anim->SetTrigger(name);
}

void Player_Ctrl_Mul::AnimPlay_Func(const std::string& name) {
  if (pv) pv->RPC("AnimPlay", engine::RpcTarget::All, {name});
}

void Player_Ctrl_Mul::ClearFade() {
  if (fadeManager && fadeManager->Image) fadeManager->Image->setColor({0, 0, 0, 0});
  for (auto& label : blackLabel)
    if (label) label->setColor({0, 0, 0, 0});
}

void Player_Ctrl_Mul::MoveTo(engine::Vector3 position, float yaw) {
  transform().setPosition(position);
  transform().setRotation(engine::Quaternion::Euler(0, yaw, 0));
}

}  // namespace game

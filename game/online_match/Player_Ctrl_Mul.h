#pragma once
// The archer of the online match, on both rig templates: the owner copy on the headset whose
// rig it is, the remote copy on the other. The match ends its draws, moves it between the
// shooting and watching positions, and shows its pause, shoot-off and menu overlays.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkView.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class FadeManager_Mul;

class Player_Ctrl_Mul : public engine::Component {
  ENGINE_METHODS()
 public:
  engine::Handle<engine::NetworkView> pv;
  engine::Handle<engine::Animator> anim;
  engine::Handle<FadeManager_Mul> fadeManager;
  std::vector<engine::Handle<engine::Image>> blackLabel;
  std::vector<engine::Handle<engine::GameObject>> vrHandPointer;
  engine::Handle<engine::GameObject> DisconnectCanvas;
  engine::Handle<engine::Text> Text_disconnectCount;
  engine::Handle<engine::GameObject> ShootOffCanvas;
  engine::Handle<engine::GameObject> MenuCanvas;

  engine::Vector3 pos_Start;
  float currentForce = 0;
  bool isCatchArrow = false;
  bool isOnceTwinkle = false;
  bool isShot = false;
  bool isOnFade = false;
  bool isToArrowMove = false;
  bool isMenu = false;

  void Awake() override;
  void Start() override;

  void OffCharge();
  void OffChargeFade();
  void AnimPlay(std::string name);
  void AnimPlay_Func(const std::string& name);
  // The fade image and the darkening around the scope view, fully transparent.
  void ClearFade();
  // The archer stands at `position`, turned `yaw` degrees about the vertical axis.
  void MoveTo(engine::Vector3 position, float yaw);
};

}  // namespace game

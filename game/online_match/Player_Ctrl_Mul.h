#pragma once
// The archer of the online match, on both rig templates. The owner copy, on the headset whose rig
// it is, reads the trigger, aims, draws and releases, and announces every step by remote call;
// the remote copy on the other headset only carries the calls out, so the draw, its strength and
// the launched arrow are the same on both headsets.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkView.h"
#include "game/frontend/LocalizingManager.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class FadeManager_Mul;
class GameManager_Mul;
class ScopeCamCtrl_Mul;

class Player_Ctrl_Mul : public engine::Component, public engine::StreamObserver {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  static const LocalizingManager::CaptionTable str_Local;

  engine::Handle<engine::NetworkView> pv;
  engine::Handle<engine::GameObject> Head;
  engine::Handle<engine::Transform> trans_BowArrow;
  engine::Handle<engine::GameObject> ob_BowArrow;
  engine::Handle<engine::Transform> trans_HandArrow;
  engine::Handle<engine::GameObject> ob_HandArrow;
  engine::Handle<engine::Transform> trans_Aim, trans_BowCam;
  engine::Handle<engine::Transform> chargeForce;
  engine::Handle<engine::Transform> trans_RayPos;
  engine::Handle<engine::Transform> trans_ballPool, trans_Trajectory;
  engine::Vector3 pos_Trajectory, pos_Start, pos_End;
  float currentForce = 0;
  bool isCatchArrow = false;
  bool isOnceTwinkle = false;
  bool isShot = false;
  bool isOnFade = false;
  bool isToArrowMove = false;
  bool isMenu = false;
  bool isUseExit = true;
  int otherBowType = 1;
  bool isOtherHandRight = false;
  float gripAxes = 0;
  std::deque<engine::Vector2> list_Vec;
  float fadeColor = 0;
  engine::Handle<ScopeCamCtrl_Mul> scopeCamCtrl;

  // Template content.
  engine::Handle<engine::Transform> controllerObject;  // the tracked hand controller
  engine::Handle<FadeManager_Mul> fadeManager;
  engine::Handle<engine::Image> gaugeImage;
  engine::Handle<engine::Animator> gaugeAnim;
  engine::Handle<engine::CanvasGroup> fadeGroup;
  std::vector<engine::Handle<engine::Image>> blackLabel;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::GameObject> headIKPosition, pelvisIKPosition;
  engine::Handle<engine::GameObject> vrPointer;
  std::vector<engine::Handle<engine::GameObject>> vrHandPointer;
  engine::Handle<engine::GameObject> DisconnectCanvas;
  engine::Handle<engine::Text> Text_disconnectCount;
  engine::Handle<engine::GameObject> ShootOffCanvas;
  engine::Handle<engine::GameObject> MenuCanvas;
  std::vector<engine::Handle<engine::Text>> text_Local;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnSerializeView(engine::ViewStream& stream) override;

  void myPlayerSetting();
  void CreateBow(int type);
  engine::Vector3 TargetRay();
  void AnimPlay_Func(const std::string& name);
  void OnChargeFade();
  void OffChargeFade();
  void ButtonExit();
  // The fade image and the darkening around the scope view, fully transparent.
  void ClearFade();
  // The archer stands at `position`, turned `yaw` degrees about the vertical axis.
  void MoveTo(engine::Vector3 position, float yaw);
  // Player 1's rig (the room master's), whichever headset holds this copy.
  bool IsPlayer1Rig() const;
  // The box of the own target's face: a shot aimed into it sends the view along with the arrow.
  static bool InOwnTargetBox(bool player1, engine::Vector3 p);

  // Remote calls.
  void OtherBowType(int type);
  void OtherHandRight(bool isRight);
  void AnimPlay(std::string name);
  void OnCharge();
  void OffCharge();
  // Player 1's and player 2's avatar solver on or off, here and by remote call on both headsets.
  void MasterAvatarActive(bool b);
  void ClientAvatarActive(bool b);
  void MasterAvatarActive_Func(bool b);
  void ClientAvatarActive_Func(bool b);
  // This headset's own avatar, by the call its rig owner sends.
  void OwnAvatarActive_Func(bool b);
  void TargetPos(engine::Vector3 Pos);
  void ArrowShot();
  void ArrowShot2();

 private:
  bool FromOwner(const char* call) const;
  engine::GameObject* Avatar() const;
  void SetUpOwner(engine::GameObject& avatar);
  void SetUpRemote(engine::GameObject& avatar);
  void TakeHands(bool rightHanded);
  void Draw();
  void Press(GameManager_Mul& gm);
  void Release(GameManager_Mul& gm);
  void Shoot(GameManager_Mul& gm);
  void Launch(bool player1);
  void SetGaugeFill();
  void ApplyFade();
  void FadeFollows(engine::Transform* parent);
};

}  // namespace game

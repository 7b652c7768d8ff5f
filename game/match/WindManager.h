#pragma once
// The online match's wind, shared by both headsets: the room master draws and drifts it, its
// networked view streams it to the other headset, and a remote call re-applies it everywhere.
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkView.h"
#include "game/frontend/Singleton.h"

namespace engine {
class Animator;
}

namespace game {

class GameManager_Mul;
class WindDP_Ctrl_Mul;
class Time_Ctrl_Mul;

class WindManager : public Singleton<WindManager>, public engine::StreamObserver {
  ENGINE_METHODS(Singleton<WindManager>)
  ENGINE_FIELDS(Singleton<WindManager>)
 public:
  static constexpr float kMaxForce = 5.5f;

  engine::Handle<engine::NetworkView> pv;
  engine::Handle<GameManager_Mul> gameManager_Mul;
  float windDir = 0, windForce = 0;
  float windCos = 0, windSin = 0;
  float currDir = 0, currForce = 0, currTime = 0;
  float gravity = -5.81f;
  float drag = 0.5f;
  bool isWindStart = false;
  engine::Handle<engine::Animator> windAnim;
  std::vector<engine::Handle<WindDP_Ctrl_Mul>> windDisplayCtrl;
  // The online clock displays the follower keeps in step (scene content).
  std::vector<engine::Handle<Time_Ctrl_Mul>> timeDisplays;
  int changeCount = 0;
  float targetWindForce = 0, targetWindDir = 0;

  void Awake() override;
  void Update() override;
  void ResetWind_Func();
  void ChangeWind_Func();
  void ResetWind();
  engine::Vector3 GetVelocityAtoB(engine::Vector3 A, engine::Vector3 B, float t) const;
  void OnSerializeView(engine::ViewStream& stream) override;

 private:
  bool IsRoomMaster() const;
};

}  // namespace game

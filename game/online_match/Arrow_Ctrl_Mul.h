#pragma once
// An arrow of the online match. Both headsets fly their own copy from the same launch values;
// each scores a hit only on its own player's target, and any copy that stops or leaves the range
// ends the turn everywhere.
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace game {

class Arrow_Ctrl_Mul : public engine::Component {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  engine::Handle<engine::Collider> coll;
  engine::Handle<engine::Rigidbody> rigid;
  engine::Vector3 startVeloc;
  engine::Vector3 hitPoint;
  engine::Vector2 wind;
  engine::Vector3 startPos, savePos;
  engine::Vector3 currentVeloc;
  float g = -5.81f;
  float drag = 0.5f;
  float time = 0;
  bool isPlay = false;
  bool IsMine = false;
  engine::Handle<engine::GameObject> particle_Shot;
  engine::Handle<engine::TrailRenderer> trail_Arrow;

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerExit(engine::Collider& other) override;

  void SetPlay(bool m_IsMine, engine::Vector3 m_veloc, engine::Vector2 m_wind, engine::Vector3 m_hitPoint);
  void SetStop();
  void SetAllStop();
  void DisableScript();
  engine::Routine noTrail();

 private:
  bool IsOwnTarget(const engine::GameObject& other) const;
  void HitOwnTarget(engine::GameObject& other);
  void EndTurn();
  void GiveUpFlight();
};

}  // namespace game

#pragma once
// One arrow in flight: moved along a closed-form curve every physics step and resolved by the
// first thing it touches that counts (its own target, the ground, the surroundings, or leaving
// the range).
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class Rigidbody;
class TrailRenderer;
class GameObject;
}  // namespace engine

namespace game {

class ArrowCtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)
  ENGINE_FIELDS(engine::Component)
 public:
  engine::Handle<engine::Collider> coll;
  engine::Handle<engine::Rigidbody> rigid;
  engine::Vector3 startVeloc;
  engine::Vector3 hitPoint;
  engine::Vector2 wind;
  engine::Vector3 startPos;
  engine::Vector3 savePos;
  engine::Vector3 currentVeloc;
  int playerNum = 0;
  float g = -5.81f;
  float drag = 0.5f;
  float time = 0;
  bool isPlay = false;
  engine::Handle<engine::GameObject> particle_Shot;
  engine::Handle<engine::TrailRenderer> trail_Arrow;

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerExit(engine::Collider& other) override;

  void SetPlay(int m_playerNum, engine::Vector3 m_veloc, engine::Vector2 m_wind, engine::Vector3 m_hitPoint);
  void SetStop();
  void SetAllStop();
  void DisableScript();
  engine::Routine noTrail();

  // Where the curve puts the arrow `tau` seconds after launch.
  engine::Vector3 PositionAt(float tau) const;

 // Flight time after which an arrow still in the air is given up as a miss.
  static constexpr float kMaxFlightSeconds = 60.0f;

 private:
  void Resolve();
  void GiveUpFlight();
};

}  // namespace game

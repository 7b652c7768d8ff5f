#pragma once
// One archer's target in the online range. It turns a hit on this headset into a ring and the
// distance from the centre; only the shooter's own headset sends them on (the match does that).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkView.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Target_Ctrl_Mul : public engine::Component {
  ENGINE_METHODS()
  ENGINE_FIELDS()
 public:
  static constexpr int kRings = 11;

  bool isMaster = false;  // player 1's target
  std::array<engine::Handle<engine::Transform>, kRings> pointGO;
  std::array<float, kRings> pointDistance{};
  int score = 0;
  float goDistance = 0;
  engine::Handle<engine::SpriteRenderer> shotPointCircle;
  engine::Handle<engine::NetworkView> pv;

  void Awake() override;
  void Start() override;
  void HitTarget(bool m_IsMine, engine::Vector3 hitPoint, bool isExtra);
  void HitSound();
  void HitSound_Func();
  // The ring of a hit `distance` from the centre: the innermost marker radius it lies within.
  int RingAt(float distance) const;

 private:
  bool BelongsToShooter() const;
};

}  // namespace game

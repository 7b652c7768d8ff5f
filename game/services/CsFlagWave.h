#pragma once
// The range's flags: every vertex of each flag mesh rides one sine wave along the diagonal of
// the flag's space while anyone looks at the world's pictures; the wind-direction markers turn
// with the wind.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CsFlagWave : public engine::Component {
  ENGINE_FIELDS(engine::Component)
 public:
  static constexpr size_t kMaxFlags = 10;
  static engine::Handle<CsFlagWave>& instance();

  std::vector<engine::Handle<engine::GameObject>> FlagObj;
  std::vector<engine::Handle<engine::Transform>> windRots;
  std::array<float, kMaxFlags> speed;
  std::array<int, kMaxFlags> globalScale;
  bool randomize = false;
  float scaleX = 0.01f, scaleY = 0.01f, scaleZ = 0.02f;
  bool waveX = true, waveY = true, waveZ = true;

  CsFlagWave();
  void Awake() override;
  void Start() override;
  void Update() override;
  void SetWindRots(engine::Quaternion Q);

  // Where a rest vertex goes at time t for flag i.
  engine::Vector3 Wave(const engine::Vector3& rest, float t, size_t i) const;

 private:
  std::array<std::vector<engine::Vector3>, kMaxFlags> baseVertices_;
};

}  // namespace game

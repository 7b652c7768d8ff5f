#pragma once
// One stand of the crowd. When the range starts it seats randomly chosen spectators row by row,
// on a curved stand around a centre line or on a flat one, each playing a random animation.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Material;
class ObjectTemplate;
class Random;
class Transform;
}  // namespace engine

namespace game {

class SpectatorCtrl : public engine::Component {
  ENGINE_FIELDS()
 public:
  float sizeX = 5;
  float sizeY = 0.35f;
  float sizeZ = -1;
  int peopleX = 8;
  int peopleZ = 7;
  float rotAxis = 1.8f;
  float angle = 55;
  int angle_peopleX_min = 3;
  float people_probability = 100;
  std::array<std::shared_ptr<engine::ObjectTemplate>, 5> spectatorPref;
  std::array<std::shared_ptr<engine::Material>, 15> mats;

  void Start() override;

 private:
  // Seats of row `row` of a curved stand: the interpolation from the first row's seats towards
  // the last row's.
  float CurvedRowSeats(int row) const;
  void SeatCurved();
  void SeatFlat();
  bool SeatTaken();
  engine::GameObject* SpawnHuman(const engine::Vector3& localPosition, const engine::Quaternion& localRotation);
  void SetAnim(engine::GameObject& human);
  engine::Random& draws();
};

}  // namespace game

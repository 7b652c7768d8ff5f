#pragma once
// A score board beside the range: one cell per set and the set points.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"

namespace engine {
class Material;
class Text;
}  // namespace engine

namespace game {

class ScoreBoardCtrl : public engine::Component {
  ENGINE_FIELDS(engine::Component)
 public:
  engine::Handle<engine::Text> nameText;
  std::vector<engine::Handle<engine::Text>> scoreText;
  engine::Handle<engine::Text> setText;
  // The material each cell shows; the set winner's cell gets the match controller's green one.
  std::vector<std::shared_ptr<engine::Material>> cellMaterial;

  void SetPlayer(const std::string& playerName);
  void SetScore(int count, int score);
  void SetSetPts(int score);
  void ClearScoreBoard(int pts);
  void SetCellMaterial(int cell, std::shared_ptr<engine::Material> material);

 private:
  engine::Routine CorClear();
};

}  // namespace game

/*
 * Writes names and points into the board's text cells, showing a cell when it gets a value and
 * hiding the cells again some time after a clear is requested.
 */
#include "game/match/ScoreBoardCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {

const engine::FieldTable& ScoreBoardCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("nameText", &ScoreBoardCtrl::nameText)
                                              .Add("scoreText", &ScoreBoardCtrl::scoreText)
                                              .Add("setText", &ScoreBoardCtrl::setText)
                                              .Add("cellMaterial", &ScoreBoardCtrl::cellMaterial);
  return table;
}

void ScoreBoardCtrl::SetPlayer(const std::string& playerName) {
  if (nameText) nameText->setText(playerName);
}

void ScoreBoardCtrl::SetScore(int count, int score) {
  // Sets count from 1, so set 1 goes to cell 0; a count outside the board is ignored.
  if (count < 1 || static_cast<size_t>(count) > scoreText.size()) return;
  auto& cell = scoreText[static_cast<size_t>(count - 1)];
  if (!cell) return;
  cell->setText(std::to_string(score));
  cell->gameObject().SetActive(true);
}

void ScoreBoardCtrl::SetSetPts(int score) {
  if (!setText) return;
  setText->setText(std::to_string(score));
  setText->gameObject().SetActive(true);
}

// Returns at once; the cells stay readable for five seconds. A score written during that wait is
// hidden with the rest.
void ScoreBoardCtrl::ClearScoreBoard(int /*pts*/) { StartCoroutine(CorClear()); }

engine::Routine ScoreBoardCtrl::CorClear() {
  co_await engine::Wait(5.0f);
  for (auto& cell : scoreText)
    if (cell) cell->gameObject().SetActive(false);
  if (setText) setText->gameObject().SetActive(false);
}

void ScoreBoardCtrl::SetCellMaterial(int cell, std::shared_ptr<engine::Material> material) {
  if (cell < 0) return;
  // The list grows to fit, so setting cell 3 on an empty list leaves cells 0 to 2 null.
  if (cellMaterial.size() <= static_cast<size_t>(cell)) cellMaterial.resize(static_cast<size_t>(cell) + 1);
  cellMaterial[static_cast<size_t>(cell)] = std::move(material);
}

}  // namespace game

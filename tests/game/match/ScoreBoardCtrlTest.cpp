/*
 * Builds a score board from bare text objects and checks its delayed clearing, then that each
 * setter writes its text, with the score and set point cells shown again.
 */
#include "game/match/ScoreBoardCtrl.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace game {
namespace {

struct ScoreBoard : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  // Members are built in the order declared, so the world and its scope exist before the board
  // does.
  ScoreBoardCtrl& board = world.CreateObject("ScoreBoard").AddComponent<ScoreBoardCtrl>();

  ScoreBoard() {
    auto text = [&](const char* name) {
      return engine::Handle<engine::Text>(&world.CreateObject(name, &board.transform()).AddComponent<engine::Text>());
    };
    board.nameText = text("Name");
    for (const char* cell : {"Cell0", "Cell1", "Cell2", "Cell3", "Cell4"}) board.scoreText.push_back(text(cell));
    board.setText = text("SetPts");
    world.Step(0.02f);
  }
  void StepSeconds(float s) {
    // Adding a half rounds to the nearest whole step: 4.98 seconds make 249 steps, after which the
    // cells still show, and the single step that follows is the 250th.
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) world.Step(0.02f);
  }
};

TEST_F(ScoreBoard, IsClearedFiveSecondsAfterTheSceneStartsAndThenShowsEachScoreAsItComes) {
  board.ClearScoreBoard(0);
  StepSeconds(4.98f);
  EXPECT_TRUE(board.scoreText[0]->gameObject().activeSelf());
  world.Step(0.02f);
  for (auto& cell : board.scoreText) EXPECT_FALSE(cell->gameObject().activeSelf());
  EXPECT_FALSE(board.setText->gameObject().activeSelf());

  board.SetScore(2, 19);
  // Scores are numbered from one: number 2 lands in cell 1, and cell 0 stays hidden.
  EXPECT_EQ(board.scoreText[1]->text(), "19");
  EXPECT_TRUE(board.scoreText[1]->gameObject().activeSelf());
  EXPECT_FALSE(board.scoreText[0]->gameObject().activeSelf());
  board.SetSetPts(3);
  EXPECT_EQ(board.setText->text(), "3");
  EXPECT_TRUE(board.setText->gameObject().activeSelf());
  board.SetPlayer("Ann");
  EXPECT_EQ(board.nameText->text(), "Ann");
}

}  // namespace
}  // namespace game

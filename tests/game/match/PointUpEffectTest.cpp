/*
 * Drives the score pop-ups of a prepared range and reads back where they stand, which images they
 * show and which animator trigger they fired. The player's pop-up also depends on the aim marker,
 * so that is set before each call. Both pop-ups are reused from row to row, so a row also proves
 * that leftovers of the last one are gone.
 */
#include "game/match/PointUpEffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "game/match/Player_Ctrl.h"
#include "tests/game/match/DisplaysRange.h"

namespace game {
namespace {

using engine::Vector3;

std::vector<bool> Shown(PointUpEffect& pop) {
  std::vector<bool> shown;
  for (auto& image : pop.viewImage) shown.push_back(image->gameObject().activeSelf());
  return shown;
}

TEST(ScorePopUp, AppearsAtTheTargetFaceOrInFrontOfThePlayerWithTheImagesOfItsPoints) {
  testing::DisplaysRange t;
  Player_Ctrl& player = *Player_Ctrl::instance();
  const float rigX = player.transform().position().x;
  struct Case {
    const char* name;
    bool computer;
    int point;
    Vector3 marker;  // the player's aim marker
    Vector3 hit;
    Vector3 at;
    std::vector<bool> shown;
    const char* digit;
  };
  const Vector3 onFace{-1.1f, 1.45f, 55.2f}, offFace{4, 1.45f, 55.2f};
  // At the face the pop-up stands 0.1 nearer than the hit (z 55.2 gives 55.1), with x held to at
  // most 7. The two player's tens share one hit, so only the marker sends the second to the spot
  // ahead of the player.
  const Case cases[] = {
      {"a computer's 10 at the face", true, 10, offFace, {3.4f, 1.5f, 55.2f}, {3.4f, 1.5f, 55.1f},
       {true, true, true, false}, "digit 1"},
      {"a computer's wide hit is held to the range", true, 3, offFace, {9, 2, 55.2f}, {7, 2, 55.1f},
       {true, true, false, false}, "digit 3"},
      {"a player's 10 aimed at the face", false, 10, onFace, {-1.1f, 1.4f, 55.2f}, {-1.1f, 1.4f, 55.1f},
       {true, true, true, false}, "digit 1"},
      {"a player's 10 aimed off the face", false, 10, offFace, {-1.1f, 1.4f, 55.2f}, {rigX, 1, 5},
       {true, true, true, false}, "digit 1"},
      {"a miss shows only the zero", false, 0, offFace, {0, 0, 30}, {rigX, 1, 5}, {false, false, false, true},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointUpEffect& pop = c.computer ? *t.gm().pointUpEff2 : *t.gm().pointUpEff;
    // Without this the list compared below would still hold the "Play" of an earlier row.
    pop.anim->ClearFiredTriggers();
    player.trans_Trajectory->setPosition(c.marker);
    pop.StartPointUp(c.point, c.hit, c.computer);
    EXPECT_LT(Vector3::Distance(pop.trans->position(), c.at), 1e-4f) << engine::ToString(pop.trans->position());
    EXPECT_EQ(Shown(pop), c.shown);
    if (c.digit) {
      EXPECT_EQ(pop.viewImage[1]->sprite()->name, c.digit);
    }
    EXPECT_EQ(pop.anim->firedTriggers(), std::vector<std::string>{"Play"});
  }
}

TEST(ScorePopUp, PlacesTheCompanionPictureBesideOneOrTwoDigits) {
  testing::DisplaysRange t;
  PointUpEffect& pop = *t.gm().pointUpEff2;
  EXPECT_EQ(Shown(pop), (std::vector<bool>{false, false, false, false}));
  // The second call reuses the pop-up: one digit puts the picture at x 2.1, two move it to 1.9.
  pop.StartPointUp(7, {3.4f, 1.5f, 55.2f}, true);
  EXPECT_EQ(pop.viewImage[0]->anchoredPosition(), engine::Vector2(2.1f, -2.5f));
  pop.StartPointUp(10, {3.4f, 1.5f, 55.2f}, true);
  EXPECT_EQ(pop.viewImage[0]->anchoredPosition(), engine::Vector2(1.9f, -2.5f));
}

}  // namespace
}  // namespace game

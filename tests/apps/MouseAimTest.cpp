// Aiming with a mouse in the desktop window: once the scope locks the mouse steers the aim finely,
// a ring shows where the arrow will land, and a person who aims by that ring wins matches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/autoplay/ScoreSheet.h"
#include "tests/apps/RangeWindow.h"

namespace {

using namespace range_window;

float DegreesBetween(const Vector3& a, const Vector3& b) {
  return std::atan2(Vector3::Cross(a, b).magnitude(), Vector3::Dot(a, b)) * engine::Mathf::Rad2Deg;
}

// Started, the player's turn, an arrow drawn and the scope locked, the mouse in the middle.
void DrawnAndLocked(Range& range) {
  range.Run(2);
  ASSERT_NO_FATAL_FAILURE(PressStart(range));
  ASSERT_NO_FATAL_FAILURE(WaitForTheTurn(range));
  ASSERT_NO_FATAL_FAILURE(TakeAndDraw(range));
}

// Where the aim settles is where the scope is eased towards: the controller's ray point.
TEST(MouseAim, OnceTheScopeLocksEachPixelOfMouseTurnsTheAimByTheSetDegrees) {
  REQUIRE_DISPLAY();
  struct Case {
    std::optional<float> setting;
    float degreesPerPixel;
  };
  for (Case c : {Case{std::nullopt, 0.02f}, Case{0.05f, 0.05f}}) {
    SCOPED_TRACE(c.degreesPerPixel);
    Range range(0, 1, c.setting);
    ASSERT_TRUE(range.session);
    ASSERT_NO_FATAL_FAILURE(DrawnAndLocked(range));
    const engine::Transform* point = game::Player_Ctrl::instance()->controllerObject->Find("RayPoint/Point");
    ASSERT_NE(point, nullptr);
    for (Vector2 move : {Vector2{50, 0}, Vector2{0, 50}, Vector2{-30, -40}}) {
      Vector3 before = point->forward();
      Vector2 to = range.middle() + move;
      MoveMouse(range, to);
      range.Run(0.2f);
      EXPECT_NEAR(DegreesBetween(before, point->forward()), c.degreesPerPixel * move.magnitude(),
                  0.05f * c.degreesPerPixel * move.magnitude())
          << move.x << ", " << move.y;
      MoveMouse(range, range.middle());
      range.Run(0.2f);
    }
  }
}

bool Cyan(Pixel p) { return p.g > 200 && p.b > 200 && p.r < 120; }

// In a strong wind the ring stands off the cross, and the arrow lands inside it.
TEST(MouseAim, TheLandingRingIsDrawnWhereTheArrowStrikesApartFromTheCross) {
  REQUIRE_DISPLAY();
  Range range(4, 2);
  ASSERT_TRUE(range.session);
  ASSERT_NO_FATAL_FAILURE(DrawnAndLocked(range));
  ASSERT_GT(game::GameManager::instance()->windForce, 2.0f) << "a seed with too little wind to tell ring from cross";
  ASSERT_TRUE(ScopeAimer(range).Aim(8));
  const engine::SceneRenderer& renderer = range.session->renderer();
  engine::Rect scope = renderer.scopeViewport();
  std::optional<Vector2> inView = renderer.landingMark(), inScope = renderer.scopeLandingMark();
  ASSERT_TRUE(inView && inScope);
  const float ringRadius = scope.width * engine::SceneRenderer::kScopeLandingRingShare;
  for (Vector2 side : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}})
    EXPECT_TRUE(AnyNear(range, *inScope + side * ringRadius, 1, Cyan)) << "no ring drawn " << side.x << ", " << side.y;
  EXPECT_FALSE(Cyan(range.At(*inScope))) << "the ring's middle is open";
  Vector2 cross{scope.x + scope.width / 2, scope.y + scope.height / 2};
  EXPECT_GT(Vector2::Distance(*inScope, cross), 2 * ringRadius) << "the wind should carry the ring off the cross";
  EXPECT_TRUE(AnyNear(range, *inView, 7, Cyan));

  const auto& player = game::Player_Ctrl::instance();
  engine::ViewCamera view = renderer.camera();
  engine::ViewCamera sight = engine::ViewCamera::FromTransform(*player->trans_Scope, static_cast<int>(scope.width),
                                                                 static_cast<int>(scope.height), engine::SceneRenderer::kScopeFov);
  Button(range, false);
  ASSERT_TRUE(RunUntil(range, 3, [&] { return range.world.Find("XShape(Clone)") != nullptr; })) << "the arrow struck nothing";
  Vector3 struck = range.world.Find("XShape(Clone)")->transform().position();
  EXPECT_LT(Vector2::Distance(sight.WorldToScreen(struck).value() + Vector2{scope.x, scope.y}, *inScope), 1.5f);
  EXPECT_LT(Vector2::Distance(view.WorldToScreen(struck).value(), *inView), 1.0f);
}

// A whole match at `stage`, every arrow shot with the mouse by the scope's landing ring.
game::ScoreSheet PlayAMatch(int stage, uint64_t seed) {
  Range range(stage, seed);
  if (!range.session) return {};
  range.Run(2);
  PressStart(range);
  PointTheCrossAtTheGold(range);
  auto& gm = game::GameManager::instance();
  for (int arrow = 0; arrow < 15 && !gm->isEnd && !testing::Test::HasFatalFailure(); ++arrow) Shoot(range);
  RunUntil(range, 20, [&] { return gm->isEnd; });
  return game::ScoreSheet::From(*gm, stage, seed);
}

TEST(MouseAim, APersonAimingByTheLandingRingWinsAtTheFirstStage) {
  REQUIRE_DISPLAY();
  for (uint64_t seed : {1, 2}) {
    game::ScoreSheet sheet = PlayAMatch(0, seed);
    EXPECT_EQ(sheet.result, "win") << sheet.ToText();
  }
}

// Run by hand: every stage given in $ARCHERY_STAGES (default "0 1 2 3 4") with the seeds in
// $ARCHERY_SEEDS (default "1 2 3"), each match's sheet printed.
TEST(MouseAim, DISABLED_PlaysEveryStage) {
  REQUIRE_DISPLAY();
  auto numbers = [](const char* name, const char* fallback) {
    const char* set = std::getenv(name);
    std::istringstream in(set && *set ? set : fallback);
    std::vector<uint64_t> out;
    for (uint64_t n; in >> n;) out.push_back(n);
    return out;
  };
  for (uint64_t stage : numbers("ARCHERY_STAGES", "0 1 2 3 4"))
    for (uint64_t seed : numbers("ARCHERY_SEEDS", "1 2 3")) {
      game::ScoreSheet sheet = PlayAMatch(static_cast<int>(stage), seed);
      std::cout << sheet.ToText() << std::endl;
    }
}

// Run by hand with the README's other pictures: aimed in a strong wind, the landing ring on the
// gold and the cross off it, written to $ARCHERY_SCREENSHOT_DIR (default /tmp).
TEST(MouseAim, DISABLED_WritesTheReadmeAimingScreenshot) {
  REQUIRE_DISPLAY();
  const char* dir = std::getenv("ARCHERY_SCREENSHOT_DIR");
  std::string folder = dir && *dir ? dir : "/tmp";
  Range range(4, 2);
  ASSERT_TRUE(range.session);
  ASSERT_NO_FATAL_FAILURE(DrawnAndLocked(range));
  ASSERT_TRUE(ScopeAimer(range).Aim(8));
  EXPECT_TRUE(range.session->WritePng(folder + "/aiming.png"));
}

}  // namespace
